// The kivra page's Edit mode: the world stands still while the user builds it by hand, with
// the same edits as the desktop's Edit mode, each one step of the document's undo. The page
// turns pointer events into these calls (element pixels) and draws the marks it is given.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kivra/document/kivra_doc.h"
#include "kivra/document/view_fit.h"
#include "kivra/sprites/transparent_bitmap.h"
#include "kivra/world/critter_kinds.h"
#include "kivra/world/world_edit.h"
#include "web/api_guard.h"
#include "web/kivra_page.h"

namespace {

// Half the side of the box a touch or click finds a critter in, at least, in element pixels
// (device pixels: a finger needs more of them on a dense screen, which the page scales in).
int gMinHitHalfSize = 6;

constexpr const char* kEditPrompt =
    "Click a critter to select it, drag to move, Ctrl+drag to tie a spring; choose a kind in "
    "the palette and click to add one";
constexpr const char* kNoSpringText = "Only a spring critter or a spring magnet can hold a spring";
constexpr const char* kRefusedFieldsText =
    "The radius must not be negative, and the minimum speed must not exceed the maximum speed.";
constexpr const char* kEnterNumberText = "Please enter a number.";

PixelPoint CanvasOf(const KivraPage& page, PixelPoint client) {
    return ClientToCanvasPixel(page.fitMode, page.image, *page.doc, client);
}

PixelPoint ClientOfCanvas(const KivraPage& page, PixelPoint canvas) {
    return CanvasToClientPixel(page.fitMode, page.image, *page.doc, canvas);
}

Vector2 WorldOf(const KivraPage& page, PixelPoint client) {
    const PixelPoint canvas = CanvasOf(page, client);
    return page.doc->m_window.PixelToWorld(canvas.x, canvas.y);
}

PixelPoint ClientOf(const KivraPage& page, Vector2 world) {
    int x = 0;
    int y = 0;
    page.doc->m_window.WorldToPixel(world, x, y);
    return ClientOfCanvas(page, {x, y});
}

int CritterAt(const KivraPage& page, PixelPoint client) {
    const PixelPoint canvas = CanvasOf(page, client);
    return CritterAtPixel(*page.doc->m_pCritters, page.doc->m_window, canvas.x, canvas.y,
                          gMinHitHalfSize);
}

// A new critter takes the sprite scale the others have (the fit mode's); in an empty world the
// scale a resize in the current mode would give it.
double SpriteScale(const KivraPage& page, bool x) {
    const CKivraDoc& doc = *page.doc;
    const CritterList& list = *doc.m_pCritters;
    if (list.Count() > 0)
        return x ? list(0)->spriteScaleX : list(0)->spriteScaleY;
    const int canvas = x ? doc.m_pCanvas->Width() : doc.m_pCanvas->Height();
    if (FitFollowsClient(page.fitMode) && canvas > 0)
        return static_cast<double>(x ? page.clientWidth : page.clientHeight) / canvas;
    return 1.0;
}

void Record(KivraPage& page, const char* name) {
    page.doc->m_undo.RecordWorld(*page.doc, name);
}

void Edited(KivraPage& page) {
    page.doc->Edited();
    page.doc->Redraw();
}

void DropStaleSelection(KivraPage& page) {
    const int n = page.doc->m_pCritters->Count();
    std::erase_if(page.selection, [n](int i) { return i >= n; });
}

void Select(KivraPage& page, int index, bool extend) {
    std::vector<int>& selection = page.selection;
    if (index < 0 || index >= page.doc->m_pCritters->Count()) {
        if (!extend)
            selection.clear();
    } else if (!extend) {
        selection = {index};
    } else if (auto at = std::find(selection.begin(), selection.end(), index);
               at != selection.end()) {
        selection.erase(at);
    } else {
        selection.insert(std::upper_bound(selection.begin(), selection.end(), index), index);
    }
}

bool Link(KivraPage& page, int from, int to) {
    CritterList& list = *page.doc->m_pCritters;
    if (from < 0 || from >= list.Count() || to < 0 || to >= list.Count() || from == to)
        return false;
    if (!HoldsSprings(*list(from))) {
        page.editMessage = kNoSpringText;
        return false;
    }
    Record(page, "Link");
    LinkSpring(list, from, to);
    Edited(page);
    return true;
}

// The kinds the palette offers, by their index in the table.
const CritterKind* OfferedKind(int index) {
    const auto kinds = CritterKinds();
    if (index < 0 || index >= static_cast<int>(kinds.size()) || !kinds[index].Offered())
        return nullptr;
    return &kinds[index];
}

KivraPage* EditingPage() {
    KivraPage& page = TheKivraPage();
    return page.doc && page.editing ? &page : nullptr;
}

void AppendLine(std::string& text, const char* format, int a, int b, int c, int d) {
    char line[64];
    std::snprintf(line, sizeof line, format, a, b, c, d);
    text += line;
}

}  // namespace

extern "C" {

// The palette: "index label" lines of the kinds it offers.
EMSCRIPTEN_KEEPALIVE const char* kv_critter_kinds() try {
    std::string& text = TheKivraPage().text;
    text.clear();
    const auto kinds = CritterKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i].Offered())
            text += std::to_string(i) + ' ' + kinds[i].label + '\n';
    }
    return text.c_str();
} catch (...) {
    return ApiFailed<const char*>("");
}

// How near a pointer must come to a critter to find it, in element pixels.
EMSCRIPTEN_KEEPALIVE void kv_edit_set_hit_size(int halfSize) try {
    gMinHitHalfSize = std::clamp(halfSize, 1, 200);
} catch (...) {
    ApiFailed();
}

EMSCRIPTEN_KEEPALIVE void kv_edit_enter() try {
    KivraPage& page = TheKivraPage();
    if (!page.doc || page.editing)
        return;
    page.runningBeforeEdit = page.doc->m_bRunning;
    page.doc->SetRunning(false);
    page.editing = true;
    page.editMessage = kEditPrompt;
} catch (...) {
    ApiFailed();
}

// Leaving puts back the running state Edit mode found.
EMSCRIPTEN_KEEPALIVE void kv_edit_leave() try {
    KivraPage* page = EditingPage();
    if (!page)
        return;
    page->editing = false;
    page->drag = KivraPage::Drag::kNone;
    page->selection.clear();
    page->doc->SetRunning(page->runningBeforeEdit);
} catch (...) {
    ApiFailed();
}

EMSCRIPTEN_KEEPALIVE int kv_editing() try { return EditingPage() != nullptr; } catch (...) {
    return ApiFailed(0);
}

// The pointer comes down at element pixel (x, y): on a critter it selects (shift: adds or
// takes out) and starts a move, or with link a spring from it; elsewhere it adds a critter of
// the palette's kind (-1: none chosen) or clears the selection.
EMSCRIPTEN_KEEPALIVE void kv_edit_press(int x, int y, int shift, int link, int kind) try {
    KivraPage* page = EditingPage();
    if (!page)
        return;
    const PixelPoint pt{x, y};
    const int hit = CritterAt(*page, pt);
    if (hit >= 0 && link) {
        page->drag = KivraPage::Drag::kLinking;
        page->linkFrom = hit;
        page->dragNow = pt;
    } else if (hit >= 0 && shift) {
        Select(*page, hit, true);
    } else if (hit >= 0) {
        if (std::find(page->selection.begin(), page->selection.end(), hit) == page->selection.end())
            Select(*page, hit, false);
        page->drag = KivraPage::Drag::kMoving;
        page->dragStart = pt;
        page->moved = false;
        page->dragOrigins.clear();
        for (int i : page->selection)
            page->dragOrigins.push_back((*page->doc->m_pCritters)(i)->position);
    } else if (const CritterKind* chosen = OfferedKind(kind)) {
        Record(*page, "Add Critter");
        Critter& added = AddCritterAt(*page->doc->m_pCritters, *chosen, WorldOf(*page, pt),
                                      page->doc->m_world, page->doc->Pictures(),
                                      SpriteScale(*page, true), SpriteScale(*page, false));
        page->selection = {added.index};
        Edited(*page);
    } else if (!shift) {
        Select(*page, -1, false);
    }
} catch (...) {
    ApiFailed();
}

// The drag moves from where the critters were, so rounding never adds up over a long drag.
EMSCRIPTEN_KEEPALIVE void kv_edit_move(int x, int y) try {
    KivraPage* page = EditingPage();
    if (!page)
        return;
    const PixelPoint pt{x, y};
    if (page->drag == KivraPage::Drag::kLinking) {
        page->dragNow = pt;
    } else if (page->drag == KivraPage::Drag::kMoving) {
        if (!page->moved) {
            page->beforeDrag = CaptureWorld(*page->doc);
            page->moved = true;
        }
        const Vector2 delta = WorldOf(*page, pt) - WorldOf(*page, page->dragStart);
        for (std::size_t k = 0; k < page->selection.size(); ++k)
            (*page->doc->m_pCritters)(page->selection[k])->position = page->dragOrigins[k] + delta;
        page->doc->Redraw();
    }
} catch (...) {
    ApiFailed();
}

// A move ends as one step of undo; a spring is tied to the critter it ends on.
EMSCRIPTEN_KEEPALIVE void kv_edit_release(int x, int y) try {
    KivraPage* page = EditingPage();
    if (!page)
        return;
    const KivraPage::Drag drag = page->drag;
    page->drag = KivraPage::Drag::kNone;
    if (drag == KivraPage::Drag::kMoving && page->moved) {
        page->moved = false;
        page->doc->m_undo.RecordWorld(*page->doc, "Move", std::move(page->beforeDrag));
        Edited(*page);
    } else if (drag == KivraPage::Drag::kLinking) {
        const int to = CritterAt(*page, {x, y});
        if (to >= 0 && to != page->linkFrom)
            Link(*page, page->linkFrom, to);
    }
} catch (...) {
    ApiFailed();
}

EMSCRIPTEN_KEEPALIVE void kv_edit_delete() try {
    KivraPage* page = EditingPage();
    if (!page || page->selection.empty())
        return;
    Record(*page, "Delete");
    for (auto i = page->selection.rbegin(); i != page->selection.rend(); ++i)
        RemoveCritter(*page->doc->m_pCritters, *i);
    page->selection.clear();
    Edited(*page);
} catch (...) {
    ApiFailed();
}

// The critter under element pixel (x, y) as a click finds it; -1 for none.
EMSCRIPTEN_KEEPALIVE int kv_edit_critter_at(int x, int y) try {
    const KivraPage& page = TheKivraPage();
    return page.doc ? CritterAt(page, {x, y}) : -1;
} catch (...) {
    return ApiFailed(0);
}

// The selection as "index index ...".
EMSCRIPTEN_KEEPALIVE const char* kv_edit_selection() try {
    std::string& text = TheKivraPage().text;
    text.clear();
    for (int i : TheKivraPage().selection)
        text += (text.empty() ? "" : " ") + std::to_string(i);
    return text.c_str();
} catch (...) {
    return ApiFailed<const char*>("");
}

// The properties of the one selected critter: "KIND INDEX" and then "label value" lines, each
// value in the fewest digits that read back as it; "" unless exactly one is selected.
EMSCRIPTEN_KEEPALIVE const char* kv_edit_fields() try {
    KivraPage& page = TheKivraPage();
    std::string& text = page.text;
    text.clear();
    if (!EditingPage() || page.selection.size() != 1)
        return "";
    const int index = page.selection.front();
    Critter& critter = *(*page.doc->m_pCritters)(index);
    text = std::string(critter.KindName()) + ' ' + std::to_string(index) + '\n';
    for (const CritterField& field : EditableFields(critter)) {
        char value[40];
        for (int digits = 1; digits <= 17; ++digits) {
            std::snprintf(value, sizeof value, "%.*g", digits, *field.value);
            if (std::strtod(value, nullptr) == *field.value)
                break;
        }
        text += std::string(field.label) + ' ' + value + '\n';
    }
    return text.c_str();
} catch (...) {
    return ApiFailed<const char*>("");
}

// The form accepted: values (one a line, in the fields' order) set on the selected critter as
// one step of undo. "" when done, else the text of the box to show (nothing changed then).
EMSCRIPTEN_KEEPALIVE const char* kv_edit_apply_fields(const char* values) try {
    KivraPage* page = EditingPage();
    if (!page || page->selection.size() != 1)
        return "";
    std::vector<double> numbers;
    const char* at = values;
    while (*at) {
        char* end = nullptr;
        const double value = std::strtod(at, &end);
        while (end != at && (*end == ' ' || *end == '\t'))
            ++end;
        if (end == at || (*end != '\n' && *end != '\0') || !std::isfinite(value))
            return kEnterNumberText;
        numbers.push_back(value);
        at = *end ? end + 1 : end;
    }
    Critter& critter = *(*page->doc->m_pCritters)(page->selection.front());
    WorldSnapshot before = CaptureWorld(*page->doc);
    if (!ApplyFields(critter, numbers))
        return kRefusedFieldsText;
    page->doc->m_undo.RecordWorld(*page->doc, "Properties", std::move(before));
    Edited(*page);
    return "";
} catch (...) {
    return ApiFailed<const char*>("");
}

// The marks over the picture, in element pixels, one a line: "s x1 y1 x2 y2" for each spring,
// "b x y w h" for each selected critter's box, "l x1 y1 x2 y2" for a spring being dragged.
EMSCRIPTEN_KEEPALIVE const char* kv_edit_marks() try {
    KivraPage& page = TheKivraPage();
    std::string& text = page.text;
    text.clear();
    if (!EditingPage())
        return "";
    const CritterList& list = *page.doc->m_pCritters;
    for (int i = 0; i < list.Count(); ++i) {
        if (const CritterLinks* springs = SpringPartners(*list(i))) {
            const PixelPoint a = ClientOf(page, list(i)->position);
            for (const Critter* partner : *springs) {
                const PixelPoint b = ClientOf(page, partner->position);
                AppendLine(text, "s %d %d %d %d\n", a.x, a.y, b.x, b.y);
            }
        }
    }
    for (int i : page.selection) {
        const Critter& c = *list(i);
        const PixelPoint centre = ClientOf(page, c.position);
        int halfW = gMinHitHalfSize;
        int halfH = gMinHitHalfSize;
        if (c.sprite) {
            const PixelPoint far = ClientOfCanvas(page, {c.sprite->Width(), c.sprite->Height()});
            halfW = std::max(halfW, far.x / 2);
            halfH = std::max(halfH, far.y / 2);
        }
        AppendLine(text, "b %d %d %d %d\n", centre.x - halfW, centre.y - halfH, 2 * halfW,
                   2 * halfH);
    }
    if (page.drag == KivraPage::Drag::kLinking && page.linkFrom >= 0 &&
        page.linkFrom < list.Count()) {
        const PixelPoint a = ClientOf(page, list(page.linkFrom)->position);
        AppendLine(text, "l %d %d %d %d\n", a.x, a.y, page.dragNow.x, page.dragNow.y);
    }
    return text.c_str();
} catch (...) {
    return ApiFailed<const char*>("");
}

// The prompt or refusal an edit left for the status line, once.
EMSCRIPTEN_KEEPALIVE const char* kv_edit_message() try {
    KivraPage& page = TheKivraPage();
    page.text = std::move(page.editMessage);
    page.editMessage.clear();
    return page.text.c_str();
} catch (...) {
    return ApiFailed<const char*>("");
}

// Undo and Redo, in Edit mode or not; the selection keeps what still points at critters.
// Undo brings back a moment with the world paused.
EMSCRIPTEN_KEEPALIVE int kv_undo(int redo) try {
    KivraPage& page = TheKivraPage();
    if (!page.doc)
        return 0;
    CKivraDoc& doc = *page.doc;
    if (!(redo ? doc.m_undo.Redo(doc) : doc.m_undo.Undo(doc)))
        return 0;
    DropStaleSelection(page);
    return 1;
} catch (...) {
    return ApiFailed(0);
}

}  // extern "C"
