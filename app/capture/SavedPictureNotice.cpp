/*
 * Fills and shows a notice when Show is given a picture's path, and keeps its heading in the
 * current interface language. Show writes both texts before activating the object; Update then
 * compares the language with written_.
 */
#include "app/capture/SavedPictureNotice.h"

#include <nlohmann/json.hpp>

#include "app/shell/Languages.h"
#include "app/shell/StartPtableApp.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace ptable {

const std::string& SavedPictureHeading(int languageIndex) {
    return InterfaceText(languageIndex, "notice.picture_saved");
}

}  // namespace ptable

int SavedPictureNotice::Language() const {
    return app ? app->currentLangID : 1;
}

void SavedPictureNotice::WriteHeading() {
    // Remembered so that Update can tell when the heading is out of date.
    written_ = Language();
    pt::Use(*this, &SavedPictureNotice::heading).text = ptable::SavedPictureHeading(written_);
}

void SavedPictureNotice::Show(const std::string& path) {
    path_ = path;
    WriteHeading();
    pt::Use(*this, &SavedPictureNotice::place).text = path;
    // Last, so the notice never appears with the previous picture's path.
    GetObject().SetActive(true);
}

void SavedPictureNotice::Update() {
    // Only on a change, so the fixer's shaped heading is not overwritten every frame.
    if (Language() != written_) WriteHeading();
}

void SavedPictureNotice::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["path"] = path_;
}
