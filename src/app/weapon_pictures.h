#pragma once
// The three pictures of a catalogue weapon, made from one render of the weapon on a transparent
// background: the unlocked picture (the weapon in colour), the locked one (a dark silhouette) and
// the outline (a light contour around the shape, empty inside), so that a player tells the three
// states apart at a glance.
#include "platform/render/image.h"

struct WeaponPictures {
  Image unlocked;
  Image locked;
  Image outline;

  // `render` is drawn at `factor` times the picture size on a background of alpha 0; it is reduced
  // by averaging, which smooths the edges.
  static WeaponPictures From(const Image& render, int factor);
};
