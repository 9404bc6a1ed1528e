/*
 * Maps the rope's settings to their scene names and does no work at run time.
 */
#include "targets/rope.hpp"

#include "platform/content/component_registry.hpp"

void Rope::bind(engine::TypeBuilder<Rope>& type) {
  // Scene names stand apart from member names: "SegmentsPrefabs" fills segmentPrefabs, so a member
  // can be renamed while the string, which scene files depend on, stays.
  type.name("Rope")
      .field("SegmentsPrefabs", &Rope::segmentPrefabs)
      .field("SegmentsMode", &Rope::segmentsMode)
      .field("OverflowMode", &Rope::overflowMode)
      .field("useBendLimit", &Rope::useBendLimit)
      .field("bendLimit", &Rope::bendLimit)
      .field("HangFirstSegment", &Rope::hangFirstSegment)
      .field("FirstSegmentConnectionAnchor", &Rope::firstSegmentAnchor)
      .field("LastSegmentConnectionAnchor", &Rope::lastSegmentAnchor)
      .field("HangLastSegment", &Rope::hangLastSegment)
      .field("overlapFactor", &Rope::overlapFactor)
      .field("nodes", &Rope::nodes)
      .field("WithPhysics", &Rope::withPhysics);
}
