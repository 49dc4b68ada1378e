#include "platform/ui/ScreenReaderMirror.h"

#include <cctype>

#include "platform/ui/Interface.h"
#include "platform/ui/Widgets.h"

namespace pt {

namespace {

// The scene's names end buttons in several spellings; none is a word to read.
constexpr const char* kButtonSuffixes[] = {"Button", "Boutton", "BTN", "Btn"};

void TextsUnder(const Object& o, std::string& out) {
    if (!o.ActiveInHierarchy()) return;
    if (auto* t = o.GetComponent<Text>(); t && t->enabled && !t->text.empty())
        out += (out.empty() ? "" : " ") + t->text;
    for (const auto& c : o.Children()) TextsUnder(*c, out);
}

// A button another layer covers (an advert, a panel) cannot be pressed, so a
// screen reader is not offered it either.
bool Reachable(Scene& scene, const Object& o) {
    Object* hit = HitTest(scene, InterfaceRect(o).Center());
    return hit && ClickableFor(hit) == o.GetComponent<Button>();
}

void Collect(Scene& scene, const Object& o, std::vector<MirrorEntry>& out) {
    if (!o.ActiveInHierarchy()) return;
    if (auto* b = o.GetComponent<Button>(); b && b->enabled) {
        if (!b->interactable || !Reachable(scene, o)) return;
        std::string label;
        TextsUnder(o, label);
        out.push_back({o.Path(), label.empty() ? NameInWords(o.name) : label, true});
        return;
    }
    if (auto* t = o.GetComponent<Text>(); t && t->enabled && !t->text.empty())
        out.push_back({o.Path(), t->text, false});
    for (const auto& c : o.Children()) Collect(scene, *c, out);
}

}  // namespace

std::string NameInWords(const std::string& objectName) {
    std::string name = objectName;
    for (const char* suffix : kButtonSuffixes) {
        std::string s = suffix;
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) {
            name.erase(name.size() - s.size());
            break;
        }
    }
    std::string words;
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == '_' || c == '-') {
            if (!words.empty() && words.back() != ' ') words += ' ';
            continue;
        }
        bool upper = std::isupper(c) != 0;
        // A capitalised word reads in lower case after the first; an acronym
        // ("MSG") stays, and ends where a capitalised word begins ("XHelp").
        bool capitalised =
            i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1]));
        bool wordStart = upper && i > 0 &&
                         (!std::isupper(static_cast<unsigned char>(name[i - 1])) || capitalised);
        if (wordStart && !words.empty() && words.back() != ' ') words += ' ';
        if (words.empty())
            words += static_cast<char>(std::toupper(c));
        else
            words += wordStart && capitalised ? static_cast<char>(std::tolower(c))
                                              : static_cast<char>(c);
    }
    return words;
}

std::vector<MirrorEntry> ScreenReaderMirror(Scene& scene) {
    std::vector<MirrorEntry> out;
    for (Object* canvas : CanvasesInDrawOrder(scene)) Collect(scene, *canvas, out);
    return out;
}

}  // namespace pt
