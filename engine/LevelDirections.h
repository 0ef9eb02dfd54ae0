// The edge directions of a level: handed down from the coarser level, searched along
// the edges, and evened out by a majority vote.
//
// A direction map holds a direction's number + 1 (EdgeDirections.h), 0 for none. The
// first map holds the direction found for a pixel, the second the one the smoothing
// uses.
//
// [worker: reads the level's working Y and class maps, and the coarser level's maps;
// writes only the level's two direction maps]
#pragma once

class CLevelContext;

// Level 0: an edge pixel over a coarser edge pixel takes that pixel's directions.
void InheritDirections(CLevelContext& level);

// Gives every edge pixel without a direction the one along which its luminance
// changes least, and hands it on to the pixels one and two steps along it. Visits
// level 0's window, or the whole of a coarser level, on an interleaved lattice.
void SearchDirections(CLevelContext& level);

// An edge pixel whose direction is rarer in its 5 x 5 square than the most frequent
// one there smooths along that one instead.
void VoteMajorityDirections(CLevelContext& level);
