#pragma once
// What the platform lets content name and how it reads it: its components and assets, the loaders
// of sounds, pictures and meshes, and the check of colliders in a scene. Every Resources starts
// with it (an engine's, or one made to read a folder); an engine's game layers add theirs on top.
class Resources;

void RegisterPlatform(Resources& resources);
