#pragma once
// Owns a set of scene objects: the live scene, or the prototypes read from one content file.
#include <memory>
#include <string>
#include <vector>

class SceneObject;
class Transform;

class ObjectStore {
 public:
  // The objects go into the object table `table` (ObjectTables).
  ObjectStore(unsigned table, bool live);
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
  // In the order they were made.
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const {
    if (_gaps) CloseGaps();
    return _objects;
  }

 private:
  void CloseGaps() const;

  unsigned _table;
  bool _live;
  bool _refuseCreation = false;
  // Erasing leaves a gap where its objects were, closed when the objects are next looked at or when
  // gaps are half of the list: taking a crowd out one by one moves the rest of the list a few times,
  // not once for each of its members.
  mutable std::vector<std::unique_ptr<SceneObject>> _objects;
  mutable std::size_t _gaps = 0;
  // Where the last erased run ended: a crowd tends to go in the order it came.
  mutable std::size_t _nextErase = 0;
  std::vector<const SceneObject*> _erasing;  // scratch: the tree being erased
};
