#pragma once
// The browser's late content: the files that the page's package leaves out (the music), fetched from
// the site when the game first wants them, but never before a frame has been drawn since, so that
// nothing competes with the downloads of the first level's start. A fetched file is written where
// the content folder would have it and handed to the resources.
#include <string>
#include <vector>

class Resources;

class LateContent {
 public:
  explicit LateContent(Resources& resources);
  ~LateContent();
  LateContent(const LateContent&) = delete;
  LateContent& operator=(const LateContent&) = delete;

  // After a frame is drawn: the fetches wanted before it begin.
  void AfterFrame();

  // From the page's fetch (the file's path in the content folder).
  void Arrived(const char* file);
  void Failed(const char* file, const char* why);

 private:
  Resources& _resources;
  std::vector<std::string> _wanted;
};
