// The table's search field. Tapping it turns text input on (a phone raises
// its on-screen keyboard); with a hardware keyboard, typing while the table
// shows goes straight in. What matches (app/table/ElementSearch.h) is lit in
// the table as the key lights a category; Enter opens the first match by
// clicking its cell, as a tap does; Escape or the clear button empties it.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/Input.h"
#include "platform/ui/Widgets.h"

class StartPtableApp;

namespace ptable {

class TableHighlight;

class TableSearchField : public pt::Component {
    PT_COMPONENT(TableSearchField)
  public:
    pt::Object* field =
        nullptr;  // the box: its button focuses, its place is the keyboard's to keep clear
    StartPtableApp* app = nullptr;  // language, and the help panel that takes the keyboard away
    pt::Object* table = nullptr;    // "UICanvas/Periodic table": typing goes in while it shows
    TableHighlight* highlight = nullptr;  // lights the matches
    pt::Text* queryText = nullptr;        // shows the query, or the hint while it is empty
    pt::Text* resultText = nullptr;       // what Enter opens, or that nothing matched
    pt::Object* clearButton = nullptr;    // shown while there is a query
    pt::Color queryInk{0.07f, 0.08f, 0.11f, 1};
    pt::Color hintInk{0.33f, 0.36f, 0.43f, 1};
    size_t maxCharacters = 40;

    // Start hook: listens to keys and typed text, and to the field's button.
    void Start() override;
    // Per-frame hook, on an object that stays shown: follows the language;
    // the table going (an element opened) ends the search.
    void Update() override;
    ~TableSearchField() override;

    const std::string& Query() const { return query_; }
    const std::vector<int>& Matches() const { return matches_; }
    // Bound to the field's button: text input on, for this field.
    void Focus();
    // Bound to the clear button, and Escape: empties the field.
    void Clear();
    // Enter: opens the first match through its cell's button; false when none.
    bool OpenFirstMatch();
    void Describe(nlohmann::json& out) const override;

  private:
    bool Typing() const;
    void OnKey(pt::KeyEvent& e);
    void OnText(const pt::TextInputEvent& e);
    void SetQuery(std::string q);
    void Show();
    int Language() const;
    std::string query_;
    std::vector<int> matches_;
    pt::ListenerId keyListener_ = 0, textListener_ = 0;
    bool tableWasShown_ = true;
    int shownLanguage_ = -1;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{
            PT_FIELD(TableSearchField, field),      PT_FIELD(TableSearchField, app),
            PT_FIELD(TableSearchField, table),      PT_FIELD(TableSearchField, highlight),
            PT_FIELD(TableSearchField, queryText),  PT_FIELD(TableSearchField, resultText),
            PT_FIELD(TableSearchField, clearButton)};
    }
};

}  // namespace ptable
