// The test address frame offscreen: its texts, the address shown in red,
// an empty address ignored.
#include "mail/ecrans/frame_saisie_adresse_email.h"

#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(FrameSaisieAdresseEMail, AdresseEnRouge) {
  TFrameSaisieAdresseEMail frame;
  EXPECT_TRUE(frame.ShowCaption().isEmpty()) << "no caption painted over the label";
  EXPECT_EQ(frame.Libelle()->text(), u"Veuillez saisir une adresse e-mail pour pouvoir tester l'envoi."_qs);
  const QColor avant = frame.Edit()->palette().color(QPalette::Text);
  frame.Edit()->setText(u"tapee@lycee.fr"_qs);
  frame.SetAdresse(QString());
  EXPECT_EQ(frame.GetAdresse(), u"tapee@lycee.fr"_qs);
  EXPECT_EQ(frame.Edit()->palette().color(QPalette::Text), avant);
  frame.SetAdresse(u"refusee@lycee.fr"_qs);
  EXPECT_EQ(frame.GetAdresse(), u"refusee@lycee.fr"_qs);
  EXPECT_EQ(frame.Edit()->palette().color(QPalette::Text), QColor(255, 0, 0));
}

}  // namespace
}  // namespace orvane
