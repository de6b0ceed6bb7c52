#include "tools/designer/property_pages.h"

namespace dremal::designer {

namespace {

// The library's controls have no property pages in this build: no class offers the entry.
class NoPropertyPages : public PropertyPages {
 public:
  bool Has(const ControlClass&) const override { return false; }
  bool Edit(Control&, QWidget*) const override { return false; }
};

}  // namespace

const PropertyPages& LibraryPropertyPages() {
  static const NoPropertyPages pages;
  return pages;
}

}  // namespace dremal::designer
