/*
 * Turns typed text and keys, taken while the table shows, into a query, its matching elements and
 * their lit cells. Start registers the listeners; OnText, OnKey, Clear and Update all change the
 * query through SetQuery, which searches, hands the matches to the highlight and has Show redraw
 * the texts. Enter clicks the first match's cell, and once the table goes, Update empties the
 * query and stops text input.
 */
#include "app/table/TableSearchField.h"

#include <nlohmann/json.hpp>

#include "app/atom/ElementTables.h"
#include "app/shell/Languages.h"
#include "app/shell/StartPtableApp.h"
#include "app/table/CellOverlay.h"
#include "app/table/ElementSearch.h"
#include "app/table/TableHighlight.h"
#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace ptable {

namespace {

constexpr const char* kHintKey = "table.search.hint";
constexpr const char* kNothingKey = "table.search.nothing";
constexpr const char* kOpensKey = "table.search.opens";
// Shares of the field's width: its inner edge, where the result's part
// begins (left to right; where the query's begins right to left), and where
// the clear button begins.
constexpr float kEdge = 0.03f;
constexpr float kResultShare = 0.58f;
constexpr float kClearStart = 0.89f;

// Drops the last character of UTF-8 text.
void PopCharacter(std::string& s) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so bytes come off up to and including the
    // first that has another form. For "é" (C3 A9), A9 goes, then C3, and the loop stops.
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

// Counts the bytes that begin a character, so "é" counts as 1 though it takes two bytes.
size_t CharacterCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

TableSearchField::~TableSearchField() {
    // Both listeners capture this, so they must not outlive the component. The engine may already
    // be gone at shutdown, and its listener lists with it.
    if (pt::Engine::HasCurrent()) {
        pt::Engine::Current().keys.Remove(keyListener_);
        pt::Engine::Current().textInput.Remove(textListener_);
    }
}

void TableSearchField::Start() {
    auto& engine = pt::Engine::Current();
    keyListener_ = engine.keys.Add("TableSearchField.OnKey", [this](pt::KeyEvent& e) { OnKey(e); });
    textListener_ = engine.textInput.Add("TableSearchField.OnText",
                                         [this](const pt::TextInputEvent& e) { OnText(e); });
    if (auto* button = field ? field->GetComponent<pt::Button>() : nullptr)
        button->onClick.Add("TableSearchField.Focus", [this] { Focus(); });
    if (clearButton)
        if (auto* button = clearButton->GetComponent<pt::Button>())
            button->onClick.Add("TableSearchField.Clear", [this] { Clear(); });
    Show();
}

int TableSearchField::Language() const {
    const int id = app ? app->currentLangID : FallbackLanguage();
    // Show uses the id as a column of kElementsNames, so an id that FindLanguage does not know is
    // replaced here.
    return FindLanguage(id) ? id : FallbackLanguage();
}

bool TableSearchField::Typing() const {
    if (!table || !table->ActiveInHierarchy()) return false;
    return !(app && app->HelpPanel && app->HelpPanel->ActiveInHierarchy());
}

void TableSearchField::Update() {
    const bool shown = table && table->ActiveSelf();
    // The table went away: an element was opened (or the help came up); the
    // search has done its part and the keyboard goes.
    if (tableWasShown_ && !shown) {
        // Runs once per disappearance, since tableWasShown_ is updated right after.
        SetQuery("");
        pt::Engine::Current().StopTextInput();
    }
    tableWasShown_ = shown;
    if (Language() != shownLanguage_) Show();
}

void TableSearchField::Focus() {
    auto* rt = field ? field->GetComponent<pt::RectTransform>() : nullptr;
    pt::Engine::Current().StartTextInput(rt ? rt->screenRect : pt::Rect{});
}

void TableSearchField::Clear() {
    SetQuery("");
}

void TableSearchField::OnText(const pt::TextInputEvent& e) {
    if (!Typing()) return;
    std::string q = query_;
    // Drops control characters such as tab and newline. The cast matters: where char is signed,
    // the bytes of non-ASCII letters are negative and would fail the comparison.
    for (char c : e.text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) q += c;
    // The input is taken whole or not at all: with 38 characters in the field and a limit of 40, a
    // paste of 3 leaves the query as it was.
    if (CharacterCount(q) > maxCharacters) return;
    SetQuery(std::move(q));
}

void TableSearchField::OnKey(pt::KeyEvent& e) {
    if (e.handled || e.action != pt::KeyAction::Down || !Typing()) return;
    switch (e.key) {
        case pt::Key::Backspace:
            // Returning without setting e.handled leaves the key to other listeners, here and in
            // the other cases with an empty query.
            if (query_.empty()) return;
            {
                std::string q = query_;
                PopCharacter(q);
                SetQuery(std::move(q));
            }
            break;
        case pt::Key::Escape:
            // Escape works in two steps: the first press empties the query, the next one stops
            // text input and stays unhandled.
            if (query_.empty()) {
                pt::Engine::Current().StopTextInput();
                return;
            }
            Clear();
            break;
        case pt::Key::Return:
        case pt::Key::KeypadEnter:
            // With a query present Enter counts as handled even when nothing matches.
            if (query_.empty()) return;
            OpenFirstMatch();
            break;
        default:
            return;
    }
    e.handled = true;
}

bool TableSearchField::OpenFirstMatch() {
    // Uses the front of matches_, the element that Show names in the result text, so the two must
    // keep reading the same entry.
    if (matches_.empty() || !table) return false;
    const FilledCell* cell = CellOfElement(matches_.front());
    pt::Object* o = cell ? table->Find(CellPathInTable(cell->row, cell->column)) : nullptr;
    auto* button = o ? o->GetComponent<pt::Button>() : nullptr;
    if (!button) return false;
    // The cell's own handlers, exactly as a tap on it runs them.
    pt::Engine::Guarded("Button.onClick", [&] { button->onClick.Invoke(); });
    return true;
}

void TableSearchField::SetQuery(std::string q) {
    query_ = std::move(q);
    matches_ = SearchElements(query_);
    // A query can hold characters and still fold to nothing; that counts as no search, which the
    // highlight must tell apart from a search without matches.
    const bool searching = !FoldForSearch(query_).empty();
    if (highlight) highlight->SetSearchMatches(searching, matches_);
    Show();
}

void TableSearchField::Show() {
    // Recorded first, so that Update calls Show again only when the language differs from the one
    // drawn here.
    shownLanguage_ = Language();
    const bool rtl = IsRightToLeft(shownLanguage_);
    const auto side = rtl ? pt::TextAnchor::MiddleRight : pt::TextAnchor::MiddleLeft;
    // The query at the reading side's start, what Enter opens towards its end,
    // both clear of the clear button at the right.
    auto place = [](pt::Text* t, float from, float to) {
        if (auto* rt = t ? t->GetObject().GetComponent<pt::RectTransform>() : nullptr) {
            rt->anchorMin = {from, 0};
            rt->anchorMax = {to, 1};
        }
    };
    // Right to left the parts swap places but keep their widths: split is 0.89 - (0.58 - 0.03) =
    // 0.34, so the query takes 0.34 to 0.89 and the result 0.03 to 0.34. Left to right the query
    // takes 0.03 to 0.58 and the result 0.58 to 0.89.
    const float split = rtl ? kClearStart - (kResultShare - kEdge) : kResultShare;
    place(queryText, rtl ? split : kEdge, rtl ? kClearStart : split);
    place(resultText, rtl ? kEdge : split, rtl ? split : kClearStart);
    if (queryText) {
        queryText->text = query_.empty() ? InterfaceText(shownLanguage_, kHintKey) : query_;
        queryText->color = query_.empty() ? hintInk : queryInk;
        queryText->alignment = side;
    }
    if (resultText) {
        std::string result;
        if (!FoldForSearch(query_).empty()) {
            if (matches_.empty()) {
                result = InterfaceText(shownLanguage_, kNothingKey);
            } else {
                // Matches are atomic numbers from 1 and the name rows count from 0, so element 8
                // reads row 7.
                const size_t r = static_cast<size_t>(matches_.front() - 1);
                result = InterfaceText(shownLanguage_, kOpensKey) + " " +
                         std::string(kElementsNames[r][static_cast<size_t>(shownLanguage_)]) +
                         " (" + std::to_string(matches_.front()) + ")";
            }
        }
        resultText->text = result;
        resultText->alignment = rtl ? pt::TextAnchor::MiddleLeft : pt::TextAnchor::MiddleRight;
    }
    if (clearButton) clearButton->SetActive(!query_.empty());
}

void TableSearchField::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["query"] = query_;
    out["matches"] = matches_;
}

}  // namespace ptable
