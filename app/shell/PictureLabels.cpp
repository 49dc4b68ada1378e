/*
 * Keeps shared text sprites in step with the interface language: Update compares the index from
 * Language with the last one written, composes each label through PictureLabelText and raises the
 * sprite's revision along with its text.
 */
#include "app/shell/PictureLabels.h"

#include <nlohmann/json.hpp>

#include "app/shell/Languages.h"
#include "app/shell/StartPtableApp.h"
#include "platform/arabic/ArabicShaper.h"
#include "platform/core/Engine.h"

namespace ptable {

std::string PictureLabelText(int language, const std::string& glyph, const std::string& key) {
    const std::string& word = InterfaceText(language, key);
    // Glyph "+" and word "on" give "+ on"; an empty glyph drops the space too, leaving "on".
    if (!IsRightToLeft(language)) return glyph.empty() ? word : glyph + " " + word;
    // Drawn left to right as it stands: the shaped word, then the glyph at its right.
    const std::string shaped = pt::ShapeArabic(word);
    return glyph.empty() ? shaped : shaped + " " + glyph;
}

}  // namespace ptable

int PictureLabels::Language() const {
    if (app) return app->currentLangID;
    const int index = ptable::LanguageIndex(pt::Engine::Current().device.systemLanguage);
    return index >= 0 ? index : ptable::FallbackLanguage();
}

void PictureLabels::Update() {
    const int language = Language();
    // written_ starts at -2, which is neither a table index nor the -1 of a failed lookup, so the
    // first Update writes the labels.
    if (language == written_) return;
    written_ = language;
    for (const Label& l : labels) {
        if (!l.sprite) continue;
        l.sprite->text = ptable::PictureLabelText(language, l.glyph, l.key);
        ++l.sprite->revision;
    }
}

void PictureLabels::Describe(nlohmann::json& out) const {
    auto list = nlohmann::json::array();
    for (const Label& l : labels)
        list.push_back({{"sprite", l.sprite ? l.sprite->name : ""},
                        {"key", l.key},
                        {"text", l.sprite ? l.sprite->text : ""}});
    out["labels"] = list;
    out["language"] = written_;
}
