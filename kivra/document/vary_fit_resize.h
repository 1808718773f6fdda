#pragma once

class CKivraDoc;

// A view's resize in the fit mode "Vary Background Size To Fit Window" (6000), as it reaches
// the document: the step timer starts a new measurement (dt keeps its value until that
// finishes), the world is mapped onto the cx x cy client area (the top-left part of the
// canvas), and every sprite is scaled by client / canvas on each axis, as floating-point
// quotients. The batch program applies its --size this way, as the view's first resize.
// A canvas side of 0 leaves the sprites' scale alone rather than divide by it.
void ApplyVaryFitResize(CKivraDoc& doc, int cx, int cy);
