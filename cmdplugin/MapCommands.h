// The commands that work in Sabrin itself: greying the drawing and giving its colours back, hiding the
// dimensions on a layer of their own and bringing them back, and the layer commands hbtc, kqbc, zkxc, scxc and
// xd. What greying and hiding change is kept in the entities' extended data, saved with the drawing.
#pragma once

// The colour each greyed entity had, as group 1070 (256 by layer, 0 by block).
const char VALMO_APP_OLDCOR[] = "oldCor";
// The layer a hidden dimension came from, as group 1000.
const char VALMO_APP_OLDLAYER[] = "oldLayer";
// The layer the hidden dimensions wait on, frozen, locked and off.
const char VALMO_LAYER_HIDEENT[] = "hideEnt";
// The grey of a greyed drawing, also the colour of "hideEnt".
const unsigned short VALMO_GREY_COLOR = 253;

void setMapCol();
void restoreMapCol();
void hideDim();
void showDim();
void hbtc();
void kqbc();
void zkxc();
void scxc();
void xd();
