#pragma once
// Owns a set of scene objects: the live scene, or the prototypes read from one content file.
#include <memory>
#include <string>
#include <vector>

class SceneObject;
class Transform;

class ObjectStore {
 public:
  explicit ObjectStore(bool live);
  ~ObjectStore();
  ObjectStore(const ObjectStore&) = delete;
  ObjectStore& operator=(const ObjectStore&) = delete;

  bool IsLive() const { return _live; }
  // nullptr, with an error in the log, while creation is refused (the live scene during an unload).
  SceneObject* Create(std::string name, Transform* parent = nullptr);
  void RefuseCreation(bool refuse) { _refuseCreation = refuse; }
  // Deletes one object and its descendants now (their destruction hooks have already run).
  void Erase(SceneObject* object);
  void Clear();
  std::vector<SceneObject*> Roots() const;
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return _objects; }

 private:
  bool _live;
  bool _refuseCreation = false;
  std::vector<std::unique_ptr<SceneObject>> _objects;
};
