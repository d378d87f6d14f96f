#pragma once
// Cloning: a full copy of an object's hierarchy with every component's authored fields; references
// that pointed inside the original point inside the copy.
#include <vector>

class SceneObject;
class Transform;
class ObjectStore;

// A live copy in the current scene; the copies' creation hooks run (when the copy is active).
// nullptr (the refusal is logged) while the scene is being unloaded, and when the hooks of a copy
// being made ask for another copy of the same original (a template that instantiates itself).
// Without worldPositionStays the copy keeps the original's local pose under `parent`.
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr, bool worldPositionStays = false);

// A copy into any store (prototypes get no hooks).
SceneObject* CloneInto(ObjectStore& store, const SceneObject& original, Transform* parent,
                       bool worldPositionStays = false);

// Copies several roots at once, so that references between them point between the copies
// (a scene's objects). Every field is in place before the first hook runs.
std::vector<SceneObject*> CloneAllInto(ObjectStore& store, const std::vector<SceneObject*>& originals);
