#pragma once
// A label over an element's rectangle. Its text is either literal (SetText) or a pattern with numbered
// placeholders filled from arguments (SetFormat("Level {0}", 3); later SetArguments(4) refills the same
// pattern). Labels let presses through unless raycastTarget is set.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextFormat.h"

namespace Engine {

class Text : public Graphic {
public:
    Text() : Graphic(false) {}
    explicit Text(std::string text, float fontSize = 40.0f) : Graphic(false), fontSize_(fontSize) {
        SetText(std::move(text));
    }

    // The text as shown.
    const std::string& GetText() const { return shown_; }
    // Literal text: braces are shown as they are.
    void SetText(std::string text);
    // A pattern and its arguments.
    void SetFormat(std::string pattern, std::vector<std::string> args);
    template <class... A>
    void SetFormat(std::string pattern, const A&... args) {
        SetFormat(std::move(pattern), std::vector<std::string>{ToText(args)...});
    }
    // New arguments for the current pattern.
    void SetArguments(std::vector<std::string> args);
    template <class... A>
    void SetArguments(const A&... args) {
        SetArguments(std::vector<std::string>{ToText(args)...});
    }
    const std::string& Pattern() const { return pattern_; }
    const std::vector<std::string>& Arguments() const { return args_; }

    // Font size in canvas units (the height of a line's letters).
    float FontSize() const { return fontSize_; }
    void SetFontSize(float s) { fontSize_ = s; }
    TextAlign Alignment() const { return align_; }
    void SetAlignment(TextAlign a) { align_ = a; }
    // Wrapped text breaks lines to the element's width; unwrapped text runs on past it.
    bool Wrap() const { return wrap_; }
    void SetWrap(bool w) { wrap_ = w; }
    bool Bold() const { return bold_; }
    void SetBold(bool b) { bold_ = b; }
    // A text wider than its element (one line, unwrapped) is drawn smaller until it fits, never larger.
    bool ShrinkToFit() const { return shrinkToFit_; }
    void SetShrinkToFit(bool s) { shrinkToFit_ = s; }
    // The font size it is drawn at in an element `width` canvas units wide (the font size unless it
    // shrinks to fit).
    float FittedFontSize(float width) const;

    // The unwrapped size of the text in canvas units, by the interface's text metrics.
    Vector2 PreferredSize() const;

    void Draw(UIPainter& painter, const UIBox& box, const UIDrawState& state) const override;

private:
    std::string pattern_;
    std::vector<std::string> args_;
    std::string shown_;
    float fontSize_ = 40.0f;
    TextAlign align_ = TextAlign::MiddleCenter;
    bool wrap_ = true;
    bool bold_ = false;
    bool shrinkToFit_ = false;
};

}  // namespace Engine
