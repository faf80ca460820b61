// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace {

thread_local bool inSourceTexts = false;

// Answers nothing inside SourceTexts, so that the text asked for comes back as written.
class LocaleTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        if (inSourceTexts)
            return {};
        return QTranslator::translate(context, sourceText, disambiguation, n);
    }
};

} // namespace

Translations::Translations(const QLocale& locale)
{
    // Qt's own first: the one installed last is asked first, and the tool's texts come first.
    const auto install = [&](const QString& name, const QString& folder) {
        auto translator = std::make_unique<LocaleTranslator>();
        if (!translator->load(locale, name, QStringLiteral("_"), folder) ||
            !QCoreApplication::installTranslator(translator.get()))
            return false;
        installed_.push_back(std::move(translator));
        return true;
    };
    install(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    translated_ = install(QStringLiteral("dorvel"), QStringLiteral(":/i18n"));
}

Translations::~Translations()
{
    for (const std::unique_ptr<QTranslator>& translator : installed_)
        QCoreApplication::removeTranslator(translator.get());
}

SourceTexts::SourceTexts() : before_(std::exchange(inSourceTexts, true)) {}

SourceTexts::~SourceTexts()
{
    inSourceTexts = before_;
}
