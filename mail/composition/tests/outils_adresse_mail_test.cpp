// The address checks as one table: each text under the single and the list
// check.
#include "mail/composition/outils_adresse_mail.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(OutilsAdresseMail, UneAdresseEtUneListe) {
  struct Cas {
    QString texte;
    bool seule;
    bool liste;
  };
  const Cas cas[] = {
      {u"a@lycee.fr"_qs, true, true},
      {u"prenom.nom@ac-x.gouv.fr"_qs, true, true},
      {u"é@lycée.fr"_qs, true, true},
      {QString(), false, false},
      // A domain of one piece, a local part ending with a dot, two at signs, a blank.
      {u"a@lycee"_qs, false, false},
      {u"a.@lycee.fr"_qs, false, false},
      {u".a@lycee.fr"_qs, false, false},
      {u"a@@lycee.fr"_qs, false, false},
      {u"a@b@lycee.fr"_qs, false, false},
      {u"a b@lycee.fr"_qs, false, false},
      {u"a@lycee..fr"_qs, false, false},
      // A line break is a blank: no header can ride on an address.
      {u"a@lycee.fr\r\nBcc: x@y.fr"_qs, false, false},
      {u"a@lycee.fr\n"_qs, false, true},
      // The list check trims each piece; the single check does not.
      {u" a@lycee.fr "_qs, false, true},
      {u"a@lycee.fr; b@lycee.fr"_qs, false, true},
      {u"a@lycee.fr;b@lycee.fr"_qs, false, true},
      // Empty pieces are kept, and fail; ";" is no separator for the single check.
      {u"a@lycee.fr;"_qs, true, false},
      {u";a@lycee.fr"_qs, true, false},
      {u"a@lycee.fr;;b@lycee.fr"_qs, false, false},
      {u"a@lycee.fr; b@lycee"_qs, false, false},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(TOutilsAdresseMail::EstCorrectementFormee(c.texte), c.seule) << c.texte.toStdString();
    EXPECT_EQ(TOutilsAdresseMail::SontCorrectementFormees(c.texte), c.liste) << c.texte.toStdString();
  }
}

}  // namespace
}  // namespace orvane
