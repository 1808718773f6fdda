#include "kivra/document/kivra_doc.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "common/fit_size.h"
#include "common/picture_format.h"
#include "kivra/document/world_file.h"
#include "kivra/sprites/transparent_bitmap.h"
#include "kivra/world/demo_worlds.h"
#include "platform/gfx/color.h"
#include "platform/gfx/pixel_rect.h"
#include "platform/gfx/stretch.h"
#include "platform/sys/cursor.h"
#include "platform/sys/file.h"
#include "platform/sys/warning.h"

// The 10 x 8 half sizes never reach use: SetWorldRect replaces them before the first step.
CKivraDoc::CKivraDoc(const SpritePictures& pictures)
    : m_window(10.0, 8.0),
      m_world(RealRect(-4.0, -3.0, 4.0, 3.0), 0.0, 0.2, 0),
      m_nDemo(DEMO_HOMEWORK),
      m_bRunning(true),
      pictures_(pictures) {
    m_pCanvas = std::make_unique<MemoryBitmap>(kWhite);
    m_pBackground = std::make_unique<MemoryBitmap>(kWhite);
    // The measurements kept with the history's steps share its bound.
    m_history.SetBytesBesideEachStep(MeasurementLog::BytesPerKeptStep());
    const RealRect& b = m_world.bounds;
    m_window.SetWorldRect(b.lo.x, b.lo.y, b.hi.x, b.hi.y);
    SetUpDemo(DEMO_HOMEWORK);
    m_world.cursor = Vector2(0.0, 0.0);
    m_world.wrap = 1;
}

CKivraDoc::~CKivraDoc() {
    m_pCanvas.reset();
    m_pBackground.reset();
    m_pCritters.reset();
}

void CKivraDoc::Step() {
    if (!m_pCritters || !m_bRunning)
        return;
    if (m_bKeepHistory && m_history.Empty())
        m_history.Restart(*this);
    BranchIfBehind();
    const double dt = m_world.dt;
    UpdateSeparations();
    HandleContacts();
    StepAll();
    CountStep();
    m_dWorldTime += dt;
    TickWorld();
    if (m_bKeepHistory) {
        m_history.Record(*this, dt);
        m_measurements.Record(*this, dt, m_history.FirstStep());
    }
    PaintAndTellViews();
}

void CKivraDoc::StepOnce() {
    if (m_bKeepHistory && m_history.Empty())
        m_history.Restart(*this);
    BranchIfBehind();
    AdvanceModel(m_world.dt);
    if (m_bKeepHistory) {
        const double dt = m_world.dt;
        m_history.Record(*this, dt);
        m_measurements.Record(*this, dt, m_history.FirstStep());
    }
    PaintAndTellViews();
}

void CKivraDoc::PaintAndTellViews() {
    const bool whole = wholeFrameDue_ || !(CurrentSources() == paintedFrom_);
    changedBoxes_.assign(spriteBoxes_.begin(), spriteBoxes_.end());
    DrawBackground();
    DrawCritters();
    changedBoxes_.insert(changedBoxes_.end(), spriteBoxes_.begin(), spriteBoxes_.end());
    changedWhole_ = whole;
    changedJoined_ = false;
    UpdateAllViews(nullptr);
    changedWhole_ = true;
}

const std::vector<PixelRect>* CKivraDoc::ChangedBoxes() const {
    if (changedWhole_)
        return nullptr;
    if (!changedJoined_) {
        // The room only where a view asks (the batch program's documents never do).
        changedUnion_.Reserve(changedBoxes_.capacity(),
                              std::max(m_pCanvas->Height(), m_window.pixelHeight));
        changedUnion_.Build(changedBoxes_, m_window.pixelHeight);
        changedJoined_ = true;
    }
    return &changedUnion_.Boxes();
}

// The count stops at its largest value rather than overflow: a world run (or opened) that far
// still saves a count that opens again.
void CKivraDoc::CountStep() {
    if (m_nStepCount < std::numeric_limits<std::int64_t>::max())
        ++m_nStepCount;
}

void CKivraDoc::AdvanceModel(double dt) {
    m_world.dt = dt;
    UpdateSeparations();
    HandleContacts();
    StepAll();
    CountStep();
    m_dWorldTime += dt;
}

void CKivraDoc::Redraw() {
    wholeFrameDue_ = true;
    DrawBackground();
    DrawCritters();
    UpdateAllViews(nullptr);
}

void CKivraDoc::ReplaceCritters(std::unique_ptr<CritterList> critters) {
    if (!critters)
        return;
    m_pCritters = std::move(critters);
    ReserveBoxes();
    wholeFrameDue_ = true;
}

// Room for the boxes of every critter, so that the steps of a demo allocate nothing. Joined
// boxes are rarely more than the boxes; their rows are at most the canvas's.
void CKivraDoc::ReserveBoxes() {
    const std::size_t n = static_cast<std::size_t>(m_pCritters->Count());
    const int rows = std::max(m_pCanvas->Height(), m_window.pixelHeight);
    spriteBoxes_.reserve(n);
    changedBoxes_.reserve(2 * n);
    restored_.Reserve(n, rows);
}

void CKivraDoc::BranchIfBehind() {
    if (m_bKeepHistory && !m_history.Empty() && m_history.Current() < m_history.LastStep())
        m_undo.RecordWorld(*this, "Branch");
}

void CKivraDoc::Edited() {
    m_history.Edited(*this);
    SetModifiedFlag();
}

void CKivraDoc::ChooseDemo(int id) {
    m_undo.RecordWorld(*this, "Demo", WorldUndo::Cut::kWhole);
    SetUpDemo(id);
    SetModifiedFlag();
}

bool CKivraDoc::ResizeToScreen() {
    auto canvas = std::make_unique<MemoryBitmap>(m_pCanvas->color);
    if (!canvas->Picture())
        return false;
    auto background = std::make_unique<MemoryBitmap>(m_pBackground->color);
    if (!background->Picture())
        return false;
    // From the picture at its own size, as a load stretches it, so that the larger canvas is as
    // sharp as one made at that size; without one, whatever the background holds.
    if (backgroundOriginal_) {
        const Bitmap& original = *backgroundOriginal_;
        background->StretchBlt(0, 0, background->Width(), background->Height(), original, 0, 0,
                               original.Width(), original.Height());
    } else if (m_pBackground->Picture()) {
        m_pBackground->StretchInto(*background);
    }
    m_pCanvas = std::move(canvas);
    m_pBackground = std::move(background);
    ReserveBoxes();
    InvalidateCanvas();
    return true;
}

BackgroundPicture CKivraDoc::SwapBackground(BackgroundPicture next) {
    if (!next.stretched)
        return next;
    BackgroundPicture previous;
    previous.stretched = std::move(m_pBackground);
    previous.path = std::move(m_strBackgroundPath);
    previous.loaded = backgroundLoaded_;
    previous.original = std::move(backgroundOriginal_);
    previous.png = std::move(backgroundPng_);
    m_pBackground = std::move(next.stretched);
    m_strBackgroundPath = std::move(next.path);
    backgroundLoaded_ = next.loaded;
    backgroundOriginal_ = std::move(next.original);
    backgroundPng_ = std::move(next.png);
    backgroundUnknown_ = true;
    wholeFrameDue_ = true;
    return previous;
}

void CKivraDoc::SetRunning(bool running) {
    if (running && !m_bRunning)
        m_world.RestartTiming();
    m_bRunning = running;
}

void CKivraDoc::UpdateSeparations() {
    m_pCritters->UpdateSeparations();
}

void CKivraDoc::HandleContacts() {
    m_nContacts = m_pCritters->HandleContacts();
}

void CKivraDoc::StepAll() {
    m_pCritters->StepAll();
}

void CKivraDoc::TickWorld() {
    m_world.Tick();
}

CKivraDoc::PaintedFrom CKivraDoc::CurrentSources() const {
    const Bitmap* canvas = m_pCanvas->Picture();
    const Bitmap* background = m_pBackground->Picture();
    return {canvas,
            canvas ? canvas->Width() : 0,
            canvas ? canvas->Height() : 0,
            background,
            background ? background->Width() : 0,
            background ? background->Height() : 0,
            m_pCritters.get(),
            m_window.pixelWidth,
            m_window.pixelHeight};
}

// The whole background over the world region, aspect not kept; the canvas beyond the region
// keeps whatever was drawn there before. When only the sprites have moved since the last step,
// only the boxes they covered are copied again, each pixel as the whole copy gives it. A
// background of one colour (the white one a document starts with) stretches to that colour
// everywhere, so its boxes are filled with it, which writes the pixels without reading any.
void CKivraDoc::DrawBackground() {
    const PixelRect region{0, 0, m_window.pixelWidth, m_window.pixelHeight};
    const PaintedFrom sources = CurrentSources();
    const Bitmap* background = m_pBackground->Picture();
    if (wholeFrameDue_ || !(sources == paintedFrom_)) {
        m_pBackground->DrawStretched(*m_pCanvas, region, FIT_STRETCH);
        // Looked at again only when the picture may have changed, not for every resize.
        if (backgroundUnknown_ || sources.background != paintedFrom_.background ||
            sources.backgroundWidth != paintedFrom_.backgroundWidth ||
            sources.backgroundHeight != paintedFrom_.backgroundHeight) {
            backgroundUniform_ = background && background->IsUniform(backgroundColor_);
            backgroundUnknown_ = false;
        }
        paintedFrom_ = sources;
        wholeFrameDue_ = false;
        return;
    }
    Bitmap* canvas = m_pCanvas->Picture();
    if (!canvas || !background)
        return;
    // Overlapping boxes are mended once, joined; boxes that cover most of the region (many
    // sprites) cost more to mend one by one than the whole copy, which leaves the same pixels.
    restored_.Build(spriteBoxes_, region.Height());
    const std::int64_t regionArea = static_cast<std::int64_t>(region.Width()) * region.Height();
    if (restored_.Area() >= regionArea / 4 * 3) {
        if (backgroundUniform_)
            m_pCanvas->FillRect(region, backgroundColor_);
        else
            m_pBackground->DrawStretched(*m_pCanvas, region, FIT_STRETCH);
        return;
    }
    if (backgroundUniform_) {
        for (const PixelRect& box : restored_.Boxes())
            m_pCanvas->FillRect(box, backgroundColor_);
        return;
    }
    for (const PixelRect& box : restored_.Boxes()) {
        StretchBltClipped(*canvas, region.left, region.top, region.Width(), region.Height(),
                          *background, 0, 0, background->Width(), background->Height(), box,
                          RasterOp::Copy);
    }
}

void CKivraDoc::DrawCritters() {
    m_pCritters->DrawAll(*m_pCanvas, m_window);
    RecordSpriteBoxes();
}

// Each active critter's sprite box as DrawAll placed it (centred on the screen position),
// within the world region: the rest of a sprite lies beyond the background's reach and stays.
// A sprite drawn through its spans on the display format changed only the pixels within their
// bounds, and only those are recorded.
void CKivraDoc::RecordSpriteBoxes() {
    spriteBoxes_.clear();
    const int regionRight = m_window.pixelWidth;
    const int regionBottom = m_window.pixelHeight;
    const Bitmap* canvas = m_pCanvas->Picture();
    const bool displayCanvas = canvas && canvas->BitCount() == 32;
    for (int i = 0; i < m_pCritters->Count(); ++i) {
        const Critter& c = *(*m_pCritters)(i);
        if (!c.active || !c.sprite)
            continue;
        const int w = c.sprite->Width();
        const int h = c.sprite->Height();
        const int left = c.screenX - w / 2;
        const int top = c.screenY - h / 2;
        PixelRect drawn{0, 0, w, h};
        if (displayCanvas && c.sprite->SpansMeasured())
            drawn = c.sprite->Spans().Bounds();
        const PixelRect box{std::max(left + drawn.left, 0), std::max(top + drawn.top, 0),
                            std::min(left + drawn.right, regionRight),
                            std::min(top + drawn.bottom, regionBottom)};
        if (!box.IsEmpty())
            spriteBoxes_.push_back(box);
    }
}

// The new list is built before the old one goes, so the document never lacks a list.
void CKivraDoc::SetUpDemo(int id) {
    m_nDemo = id;
    m_nStepCount = 0;
    m_dWorldTime = 0.0;
    m_nContacts = 0;
    m_history.Clear();
    m_measurements.Clear();
    m_pCritters = BuildDemoWorld(id, m_world, pictures_).critters;
    ReserveBoxes();
    wholeFrameDue_ = true;
}

bool CKivraDoc::LoadBackground(const std::string& path) {
    const ScopedWaitCursor wait;
    wholeFrameDue_ = true;
    backgroundUnknown_ = true;
    BackgroundPicture next;
    if (!StretchedBackground(path, *m_pBackground, next))
        return false;
    m_undo.RecordBackground("Background", SwapBackground(std::move(next)));
    SetModifiedFlag();
    if (!m_bRunning)
        Redraw();  // a paused world shows its new background at once
    return true;
}

bool CKivraDoc::SaveScreenBitmap(const std::string& path, PictureFormat format) const {
    const ScopedWaitCursor wait;
    // A PNG keeps the world it shows, so that it opens as that world.
    const std::string source =
        format == PictureFormat::kPng ? WorldSourceText(*this, path) : std::string();
    return SavePicture(path, format, m_pCanvas->Picture(), WorldRegion(),
                       source.empty() ? PictureText{} : PictureText{kKivraWorldKeyword, source});
}

PixelRect CKivraDoc::WorldRegion() const {
    return PixelRect{0, 0, std::clamp(m_window.pixelWidth, 0, m_pCanvas->Width()),
                     std::clamp(m_window.pixelHeight, 0, m_pCanvas->Height())};
}

bool CKivraDoc::Serialize(File& file, bool storing) {
    const std::string& path = SerializingPath();
    std::string error;
    if (storing) {
        std::string text;
        if (!WorldFileText(*this, WorldFileOptions{m_bEmbedBackground, path}, text, error))
            error = path + ": " + error;
        else if (file.Write(text.data(), text.size()))
            return true;
        else
            error = path + ": the file could not be written";
    } else {
        std::string text;
        if (ReadWorldSource(file, path, text, error) && LoadWorldText(*this, text, path, error))
            return true;
        if (error.empty())
            error = path + ": the file could not be read";
    }
    ShowWarning(kWorldFileCaption, error);
    return false;
}
