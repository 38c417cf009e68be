#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace showroom {

class RectTransform;
class ScrollRect;

// Makes the scroll view on its object endless: the content's entries wrap around, so an entry
// that leaves one side of the view by more than half the row comes back on the other side.
// Wrapping needs the entries to cover the view with one to spare; with fewer the view is left
// alone. The entries are placed by hand while wrapping, so the content's layout group and size
// fitter are switched off. Init measures the entries again and must run after they change.
class InfiniteScroll : public Component {
 public:
  // When set, Init runs only when called (for panels that fill their content later).
  bool initByUser = false;

  void Init();
  bool IsWrapping() const { return wrapping_; }

  void Start() override;
  void OnDestroy() override;

 private:
  void Wrap();
  void StopListening();

  Ref<ScrollRect> scroll_;
  std::vector<Ref<RectTransform>> items_;
  int axis_ = 0;       // 0 horizontal, 1 vertical
  float span_ = 0.f;   // length of one full round of entries, content units
  bool wrapping_ = false;
};

}  // namespace showroom
