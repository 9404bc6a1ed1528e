#pragma once
// Wipes the whole preference store when its scene starts, if the designer ticked isDeleteData.
#include "platform/core/component.hpp"

class DeleteAllData : public engine::Component {
 public:
  bool isDeleteData = false;
  void awake() override;
};
