#pragma once
// Cloning: a full copy of an object's hierarchy with every component's authored fields; references
// that pointed inside the original point inside the copy.
class SceneObject;
class Transform;
class ObjectStore;

// A live copy in the current scene; the copies' creation hooks run (when the copy is active).
// Without worldPositionStays the copy keeps the original's local pose under `parent`.
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr, bool worldPositionStays = false);

// A copy into any store (prototypes get no hooks).
SceneObject* CloneInto(ObjectStore& store, const SceneObject& original, Transform* parent,
                       bool worldPositionStays = false);
