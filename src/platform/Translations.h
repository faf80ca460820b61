// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QTranslator>
#include <memory>
#include <vector>

// The tool's texts and Qt's own in the language of a locale, for as long as this lives. A
// language nobody has translated the tool into keeps the English texts.
class Translations
{
public:
    explicit Translations(const QLocale& locale = QLocale());
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // Whether the tool's own texts are translated; false for English.
    bool translated() const { return translated_; }

private:
    std::vector<std::unique_ptr<QTranslator>> installed_;
    bool translated_ = false;
};

// While one lives, the texts this thread asks for stay as written, in English: output a
// program reads, such as JSON, must not change with the language of whoever runs it.
class SourceTexts
{
public:
    SourceTexts();
    ~SourceTexts();
    SourceTexts(const SourceTexts&) = delete;
    SourceTexts& operator=(const SourceTexts&) = delete;

private:
    bool before_;
};
