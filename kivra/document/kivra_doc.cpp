#include "kivra/document/kivra_doc.h"

#include <utility>

#include "common/fit_size.h"
#include "common/png_file.h"
#include "kivra/world/demo_worlds.h"
#include "platform/gfx/color.h"
#include "platform/gfx/pixel_rect.h"
#include "platform/sys/cursor.h"

// The 10 x 8 half sizes never reach use: SetWorldRect replaces them before the first step.
CKivraDoc::CKivraDoc(const SpritePictures& pictures)
    : m_window(10.0, 8.0),
      m_world(RealRect(-4.0, -3.0, 4.0, 3.0), 0.0, 0.2, 0),
      m_nDemo(DEMO_HOMEWORK),
      m_bRunning(true),
      pictures_(pictures) {
    m_pCanvas = std::make_unique<MemoryBitmap>(kWhite);
    m_pBackground = std::make_unique<MemoryBitmap>(kWhite);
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
    UpdateSeparations();
    HandleContacts();
    StepAll();
    TickWorld();
    DrawBackground();
    DrawCritters();
    UpdateAllViews(nullptr);
}

void CKivraDoc::UpdateSeparations() {
    m_pCritters->UpdateSeparations();
}

void CKivraDoc::HandleContacts() {
    m_pCritters->HandleContacts();
}

void CKivraDoc::StepAll() {
    m_pCritters->StepAll();
}

void CKivraDoc::TickWorld() {
    m_world.Tick();
}

// The whole background over the world region, aspect not kept; the canvas beyond the region
// keeps whatever was drawn there before.
void CKivraDoc::DrawBackground() {
    const PixelRect region{0, 0, m_window.pixelWidth, m_window.pixelHeight};
    m_pBackground->DrawStretched(*m_pCanvas, region, FIT_STRETCH);
}

void CKivraDoc::DrawCritters() {
    m_pCritters->DrawAll(*m_pCanvas, m_window);
}

// The new list is built before the old one goes, so the document never lacks a list.
void CKivraDoc::SetUpDemo(int id) {
    m_nDemo = id;
    m_pCritters = BuildDemoWorld(id, m_world, pictures_).critters;
}

bool CKivraDoc::LoadBackground(const std::string& path) {
    const ScopedWaitCursor wait;
    return m_pBackground->LoadFile(path);
}

bool CKivraDoc::SaveScreenBitmap(const std::string& path, PictureFormat format) const {
    const ScopedWaitCursor wait;
    if (format == PictureFormat::kPng)
        return SavePngFile(path, m_pCanvas->Picture());
    return m_pCanvas->SaveFile(path);
}

bool CKivraDoc::Serialize(File&, bool) {
    return true;
}
