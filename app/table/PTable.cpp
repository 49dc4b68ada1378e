#include "app/table/PTable.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "app/ads/GoogleAdMobController.h"
#include "app/ads/iStaticVars.h"
#include "app/atom/AtomChanger.h"
#include "app/table/TableLayout.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace {

constexpr const char* kOpenAtomLogLine = "Will open Atom with ID: ";
constexpr const char* kTapHandlerLabel = "PTable.OpenAtom";

// The layout's numbers are plain decimal; anything else is a broken table and
// must stop the build like any other missing piece.
int ParseDecimal(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("not a decimal number in the table layout: '" +
                                    std::string(text) + "'");
    return value;
}

}  // namespace

void PTable::AtomTapHandler::operator()() const {
    table->OpenAtom(AtomID);
}

void PTable::Start() {
    TabeDataArray.assign(ptable::kTableLayout.size(), {});
    for (size_t j = 0; j < ptable::kTableLayout.size(); ++j)
        TabeDataArray[j].assign(ptable::kTableLayout[j].begin(), ptable::kTableLayout[j].end());

    RawsArray.assign(static_cast<size_t>(numberOfRaws), nullptr);
    RawsArray.at(0) = Raw;

    ImagesCloers.assign(ptable::kTablePalette.begin(), ptable::kTablePalette.end());

    SetUpTabel();
}

void PTable::CloneRaw() {
    pt::Scene& scene = pt::Ref(GetObject().GetScene(), "scene");
    pt::Object& templ = pt::Ref(RawsArray[0], "Raw");
    pt::Object* container = &pt::Use(*this, &PTable::PtableContainer);
    for (size_t k = 1; k < RawsArray.size(); ++k)
        RawsArray[k] = scene.Instantiate(templ, container, "Raw" + std::to_string(k));
}

void PTable::SetUpTabel() {
    CloneRaw();
    const pt::Scene& scene = pt::Ref(GetObject().GetScene(), "scene");
    size_t j = 0;
    for (size_t r = 0; r < RawsArray.size(); ++r) {
        for (int c = 0; c < MaxElementInRaw; ++c) {
            // Lookups by path, as the cell structure promises; a missing piece
            // throws and ends the build at this cell. The labels are found
            // under the cell already found, as a path through it finds them;
            // only a missing one is looked up by its whole path, which throws.
            const std::string cellPath =
                TableCellPath + "Raw" + std::to_string(r) + "/Cell" + std::to_string(c);
            pt::Object& buttonObject = scene.Get(cellPath);
            pt::Image* image = buttonObject.GetComponent<pt::Image>();
            auto label = [&](const char* name) -> pt::Text& {
                pt::Object* o = buttonObject.Find(name);
                return (o ? *o : scene.Get(cellPath + "/" + name)).Require<pt::Text>();
            };
            pt::Text& symbolLabel = label("Name");
            pt::Text& numberLabel = label("Number");
            const std::vector<std::string>& row = TabeDataArray.at(j);

            if (row[0] == ptable::kEmptyMark) {
                SetTransparency(image, 0);
                symbolLabel.GetObject().SetActive(false);
                numberLabel.GetObject().SetActive(false);
            } else {
                symbolLabel.GetObject().SetActive(true);
                numberLabel.GetObject().SetActive(true);
                if (!image) throw pt::MissingObject("cell '" + cellPath + "' has no UI image");
                ChnageImageColoer(image, ParseDecimal(row[0]));
                if (row[1] != ptable::kPlaceholderMark) {
                    AtomTapHandler handler;
                    handler.table = this;
                    symbolLabel.text = row[1];
                    handler.AtomID = ParseDecimal(row[2]);
                    buttonObject.Require<pt::Button>().onClick.Add(kTapHandlerLabel, handler);
                    ++tapHandlerCount_;
                } else {
                    symbolLabel.text.clear();
                }
                numberLabel.text = row[2];
            }
            ++j;
        }
    }
}

void PTable::SetTransparency(pt::Image* p_image, float p_transparency) {
    // An empty position may come without a background; there is nothing to hide then.
    if (!p_image) return;
    pt::Color color = p_image->color;
    color.a = p_transparency;
    p_image->color = color;
}

void PTable::ChnageImageColoer(pt::Image* imge, int colorID) {
    pt::Image& image = pt::Ref(imge, "imge");
    const auto& bytes = ImagesCloers.at(static_cast<size_t>(colorID));
    image.color = pt::Color::Bytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

void PTable::OpenAtom(int AtomID) {
    pt::Log::Write(kOpenAtomLogLine + std::to_string(AtomID));
    const int atomIndex = AtomID - 1;
    pt::Use(*this, &PTable::Torus).SetActive(true);
    pt::Use(*this, &PTable::atomChanger).CahnegAtom(atomIndex);
    warnnigAndShowAds();
    pt::Use(*this, &PTable::PtableContainer).SetActive(false);
    // Asked at once whatever ShowAds says; the controller only reports when none is ready.
    pt::Use(*this, &PTable::googleAdMobController).ShowInterstitialAd();
}

void PTable::warnnigAndShowAds() {
    if (iStaticVars::ShowAds) StartTask(ShowIntrestitalAds());
}

pt::Task PTable::ShowIntrestitalAds() {
    // Only that an interstitial exists is tested here; readiness is the controller's call.
    if (!pt::Use(*this, &PTable::googleAdMobController).interstitialAd) co_return;
    pt::Use(*this, &PTable::Warnnig_Ads_MSG).SetActive(true);
    co_await pt::WaitSeconds(1.0);
    pt::Use(*this, &PTable::googleAdMobController).ShowInterstitialAd();
}

void PTable::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["tapHandlers"] = tapHandlerCount_;
}
