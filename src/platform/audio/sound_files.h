#pragma once
// Sound files in content (Ogg Vorbis or WAV) as audio clips by name.
class Resources;

void RegisterSoundFiles(Resources& resources);
