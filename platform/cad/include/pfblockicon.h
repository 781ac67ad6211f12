// Preview icons of blocks: a 32 x 32 picture of 256 colours drawn from the block's entities, in the form the
// host keeps with a block record (an information header, the palette, the pixels from the bottom row up).
#pragma once

#include "dbsymtb.h"

// Draws the block's entities (wireframe, on black, fitted with a margin) into icon; eInvalidInput for a block
// with nothing to draw, which then has no icon.
PF_API Acad::ErrorStatus pfRenderBlockIcon(const AcDbBlockTableRecord* pBlock, AcDbBlockTableRecord::PreviewIcon& icon);
// Renders the icon and keeps it with the block (open for write).
PF_API Acad::ErrorStatus pfUpdateBlockIcon(AcDbBlockTableRecord* pBlock);
