/*
 * Puts the Qt host's property dialog behind the PropertyPages interface: a class counts as having
 * pages when PageClassesOf lists at least one, and every caller shares one stateless object.
 */
#include "tools/designer/property_pages.h"

#include "dremal/host/property_pages.h"
#include "dremal/host/qt/qt_property_dialog.h"

namespace dremal::designer {

namespace {

class LibraryPages : public PropertyPages {
 public:
  bool Has(const ControlClass& cls) const override { return !PageClassesOf(cls).empty(); }
  void Edit(qt::QtHost& host, SiteBase& site, QWidget* parent) const override {
    qt::ShowPropertyPages(host, site, parent);
  }
};

}  // namespace

const PropertyPages& LibraryPropertyPages() {
  static const LibraryPages pages;
  return pages;
}

}  // namespace dremal::designer
