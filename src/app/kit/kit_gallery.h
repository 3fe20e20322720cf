#pragma once

namespace tw {

class Transform;

// The gallery's sections, stacked down the canvas: buttons, the text field, vertical and
// horizontal scroll views (whose tiles leave the mask while they pop), and the page
// scroll with its dots and buttons. Every part is named, so tests can find it.
void BuildKitGallery(Transform& canvas);

}  // namespace tw
