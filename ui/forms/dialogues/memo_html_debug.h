// The HTML source memo of the diagnostic tools: a modal form showing an
// HTML source in a memo; OK hands the edited source to a validation
// callback, Annuler leaves it.
//
//   TOvHTMLMemoDebug memo;
//   QRect place;   // kept by the caller from one edit to the next
//   memo.Editer(document->HTMLString(), place, [&](const QString& source) { document->SetHTMLString(source); });
//
// Main thread only.
#pragma once

#include <QRect>
#include <QString>

#include <functional>

namespace orvane {

class TOvHTMLMemoDebug {
 public:
  using TValidation = std::function<void(const QString& source)>;
  // Shows the source in the modal form at the rectangle (an empty one: the
  // form's own size, centred on the active window); answers true when it
  // was closed with OK, after the callback received the memo's text. The
  // form's last bounds are written back into the rectangle.
  bool Editer(const QString& source, QRect& rectangle, const TValidation& validation);
};

}  // namespace orvane
