#pragma once
// Walks and splits of the main text's tree that the story's edits share (story.cpp,
// table_conversion.cpp). Positions are counted as story.h says.

#include <pugixml.hpp>

#include <cstddef>

namespace orv::word::tree {

bool isElement(pugi::xml_node node);

// The positions `node` takes: its text, its marks and those of what it holds.
std::size_t extent(pugi::xml_node node);

// Splits `node` and its ancestors below `stop` so that the place before `before` in
// `node` becomes a place between two children of `stop`; returns the child of `stop`
// that follows it (empty: the end). Each split element keeps its properties on both
// halves.
pugi::xml_node splitUpTo(pugi::xml_node node, pugi::xml_node before, pugi::xml_node stop);

// Moves the content of `from` up to `before` into `to`, which has its properties.
void moveContent(pugi::xml_node from, pugi::xml_node before, pugi::xml_node to);

// A new paragraph in `parent` before `before` with the properties of `model`, except a
// section break, which stays where it was.
pugi::xml_node paragraphLike(pugi::xml_node model, pugi::xml_node parent, pugi::xml_node before);

}  // namespace orv::word::tree
