/*
 * Fills a Resources with the platform's share of what content can use. One call hands over the
 * list of component and asset types; four calls after it pass the same Resources on to the sound,
 * picture, mesh and collider code, so each of those keeps its own loader or check beside the code
 * it serves. Nothing is stored here.
 */
#include "platform/registration.h"

#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_files.h"
#include "platform/component.h"
#include "platform/content/resources.h"
#include "platform/physics/active_ragdoll.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/label.h"
#include "platform/ui/picture.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/toggle.h"

void RegisterPlatform(Resources& resources) {
  // The list covers types, the calls below cover files: Mesh stands here so that its type is
  // known, while RegisterMeshFiles ties the .mesh extension to it. Base types such as Asset and
  // Component are listed beside the types derived from them.
  resources.Types().Add<
      Asset, Component, Picture, RawPicture, Graphic, CanvasGroup, Label, Selectable, Button, Toggle, Font,
      RectTransform, GridLayout, Canvas, RectMask, AudioMixer, AudioSource, Collider, SphereCollider,
      CapsuleCollider, BoxCollider, PlaneCollider, ActiveRagdoll, RigidBody, CharacterJoint, Texture,
      RenderTexture, Mesh, ParticleSystem, MeshRenderer, SkinnedMeshRenderer, Light, Camera, Material,
      Animator, AnimatorController>();
  RegisterSoundFiles(resources);
  RegisterPictureFiles(resources);
  RegisterMeshFiles(resources);
  RegisterColliderCheck(resources);
}
