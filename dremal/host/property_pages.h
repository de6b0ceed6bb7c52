// A control's design-time property pages as a host opens them: each page on a form of its own
// (named after the page class, never the current form), on a site named "page", told the
// selection once it is made. Both hosts use it: the headless host for the runner's `page`
// command, the Qt host for the tabs of its property dialog.
//
//   OpenPage open(host, ppgFILEDLG2::Class(), {&dialog_site});
//   open.page().Changed();        // after the developer's clicks
//   open.page().ApplyChanges();
//   // the form goes when `open` goes
#pragma once

#include <vector>

#include "dremal/framework/class_registry.h"
#include "dremal/framework/property_page.h"
#include "dremal/host/form_base.h"
#include "dremal/host/host_base.h"

namespace dremal {

// The name of a page's site: its widgets are named `page.NAME` in the trace.
inline constexpr std::u16string_view kPageSiteName = u"page";

class OpenPage {
 public:
  // Makes the page's form, places the page (its design size), then SelectionChanged. Error 5
  // when the class does not make a property page; the page's own errors pass on, leaving
  // nothing behind.
  OpenPage(HostBase& host, const ControlClass& page_class, std::vector<Object*> selection);
  // Discards the page's form; the host's current form stays as it is.
  ~OpenPage();
  OpenPage(const OpenPage&) = delete;
  OpenPage& operator=(const OpenPage&) = delete;

  PropertyPage& page() const { return *page_; }
  SiteBase& site() const { return *site_; }
  FormBase& form() const { return *form_; }

 private:
  HostBase& host_;
  FormBase* form_ = nullptr;
  SiteBase* site_ = nullptr;
  PropertyPage* page_ = nullptr;
};

// The page classes of a control's class, in the order of their tabs.
std::vector<const ControlClass*> PageClassesOf(const ControlClass& control_class);

}  // namespace dremal
