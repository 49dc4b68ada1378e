// PictureLabels: the words drawn into button pictures ("on", "off", "auto",
// "Start") in the interface language. Each picture is a text sprite: a glyph
// and a word from the strings files. When the language changes, every
// listed sprite gets its new text (Arabic shaped, its glyph on the right, the
// side it is read from) and is drawn again; whoever shows the sprite shows
// the new words, as the sprite is shared.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Sprite.h"

class StartPtableApp;

class PictureLabels : public pt::Component {
    PT_COMPONENT(PictureLabels)
  public:
    struct Label {
        pt::SpritePtr sprite;
        std::string glyph;  // drawn before the word, "" for none
        std::string key;    // the word's key in the strings files
    };

    // Every frame: rewrites the pictures when the language differs from the one written.
    void Update() override;
    void Describe(nlohmann::json& out) const override;

    std::vector<Label> labels;
    // The interface language; without it, the system language.
    const StartPtableApp* app = nullptr;

  private:
    int Language() const;
    int written_ = -2;
};

namespace ptable {

// The text of a picture: glyph and word in reading order, for a
// left-to-right drawer (Arabic shaped, the glyph after the word on the left).
std::string PictureLabelText(int language, const std::string& glyph, const std::string& key);

}  // namespace ptable
