// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Wildcards.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

namespace {

bool holdsWildcard(const QString& text)
{
    return text.contains(u'*') || text.contains(u'?');
}

// Each run of plain characters between wildcards is escaped, '*' becomes ".*" and '?' becomes ".".
// For "a*.gb" this gives a.*\.gb, anchored so that the whole name must match.
// DotMatchesEverythingOption lets '*' cross a newline in a name too.
QRegularExpression namePattern(const QString& pattern, Qt::CaseSensitivity caseSensitivity)
{
    QString expression;
    QString literal;
    for (const QChar c : pattern) {
        if (c != u'*' && c != u'?') {
            literal += c;
            continue;
        }
        // std::exchange empties the run, so each literal run is escaped exactly once.
        expression += QRegularExpression::escape(std::exchange(literal, {}));
        expression += c == u'*' ? QStringLiteral(".*") : QStringLiteral(".");
    }
    expression += QRegularExpression::escape(literal);
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
    if (caseSensitivity == Qt::CaseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(QRegularExpression::anchoredPattern(expression), options);
}

QStringList matches(const QString& word, Qt::CaseSensitivity caseSensitivity)
{
    // With no separator, lastIndexOf gives -1 for both, so cut + 1 is 0 and the whole word is the
    // pattern. For "roms\*.gb", cut is 4, the folder part is "roms\" and the pattern is "*.gb".
    const qsizetype cut = std::max(word.lastIndexOf(u'/'), word.lastIndexOf(u'\\'));
    const QString folderPart = word.left(cut + 1); // as written, separator and all
    const QString pattern = word.mid(cut + 1);
    // Only the last part is expanded; a folder part with a wildcard stays literal.
    if (!holdsWildcard(pattern) || holdsWildcard(folderPart))
        return {};
    const QRegularExpression expression = namePattern(pattern, caseSensitivity);
    // A pattern that itself starts with a dot may match dot names, as a POSIX shell allows.
    const bool dotsToo = pattern.startsWith(u'.');
    QStringList names =
        QDir(folderPart.isEmpty() ? QStringLiteral(".") : folderPart)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList found;
    for (const QString& name : std::as_const(names)) {
        if ((dotsToo || !name.startsWith(u'.')) && expression.match(name).hasMatch())
            found.append(folderPart + name);
    }
    // Names are compared case-blind first, and ties are broken by exact comparison, so "A.gb"
    // always sorts before "a.gb".
    std::sort(found.begin(), found.end(), [caseSensitivity](const QString& a, const QString& b) {
        const int order = a.compare(b, caseSensitivity);
        return order != 0 ? order < 0 : a < b;
    });
    return found;
}

} // namespace

QStringList expandWildcards(const QStringList& words, Qt::CaseSensitivity caseSensitivity)
{
    QStringList expanded;
    for (const QString& word : words) {
        const QStringList found =
            holdsWildcard(word) ? matches(word, caseSensitivity) : QStringList();
        // A word whose pattern matched nothing, or was not expanded at all, goes through
        // unchanged.
        if (found.isEmpty())
            expanded.append(word);
        else
            expanded.append(found);
    }
    return expanded;
}

QStringList shellExpanded(const QStringList& arguments)
{
#ifdef Q_OS_WIN
    // The first argument is the program's name and is never expanded.
    return arguments.mid(0, 1) + expandWildcards(arguments.mid(1), Qt::CaseInsensitive);
#else
    return arguments;
#endif
}
