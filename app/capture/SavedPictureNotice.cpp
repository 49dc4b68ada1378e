#include "app/capture/SavedPictureNotice.h"

#include <nlohmann/json.hpp>

#include "app/shell/StartPtableApp.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace ptable {

namespace {

constexpr const char* kHeadings[] = {"تم حفظ الصورة", "Picture saved", "Image enregistrée"};
constexpr int kEnglish = 1;

}  // namespace

const char* SavedPictureHeading(int languageIndex) {
    return languageIndex >= 0 && languageIndex < 3 ? kHeadings[languageIndex] : kHeadings[kEnglish];
}

}  // namespace ptable

int SavedPictureNotice::Language() const {
    return app ? app->currentLangID : 1;
}

void SavedPictureNotice::WriteHeading() {
    written_ = Language();
    pt::Use(*this, &SavedPictureNotice::heading).text = ptable::SavedPictureHeading(written_);
}

void SavedPictureNotice::Show(const std::string& path) {
    path_ = path;
    WriteHeading();
    pt::Use(*this, &SavedPictureNotice::place).text = path;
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
