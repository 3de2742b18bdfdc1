/*
 * Checks that an application's identity survives the trip to a peer and that a malformed one is
 * refused. An identity becomes a DOM document, then text; the text is parsed again and
 * LireIdentitePair turns it back into an identity or null. The first test compares the fields
 * after that full trip, while the second gives the reader a valid element with one change at a
 * time.
 */
#include "application/identite/document_information.h"

#include "application/identite/information_application_programme.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

// What a peer reads back is the identity the application wrote.
TEST(DocumentInformation, LeDocumentRedonneLIdentite) {
  // The second name has a space, an apostrophe and an accent, and its version is empty; all of
  // this must come back unchanged.
  const std::vector<IPtr<IInformationApplication>> identites = {
      Creer<TInformationApplication>(u"VELMO"_qs, POV_VELMO, GAI_AdminServeurDonnees, TypeVersion{2024, 0, 3, 1}, win64,
                                     FRANCE, SEN_Aucune),
      Creer<TInformationApplication>(u"Serveur à l'essai"_qs, POV_CONSOLEHEBVELMO, GAI_ClientEchangeData, TypeVersion{},
                                     osx64, USA, SEN_Aucune),
  };
  for (const IPtr<IInformationApplication>& identite : identites) {
    SCOPED_TRACE(qPrintable(identite->Nom()));
    const TDocumentDom document = ConstruireDocumentInformation(identite.get());
    TDocumentDom relu;
    ASSERT_TRUE(TDocumentDom::ChargerTexte(document.xml(), relu));
    const IPtr<IInformationApplication> pair = LireIdentitePair(relu);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->Nom(), identite->Nom());
    EXPECT_EQ(pair->Produit(), identite->Produit());
    EXPECT_EQ(pair->Genre(), identite->Genre());
    EXPECT_EQ(pair->Version(), identite->Version());
    EXPECT_EQ(pair->Plateforme(), identite->Plateforme());
    EXPECT_EQ(pair->Pays(), identite->Pays());
  }
}

// A peer's document that is not one, or whose values leave their ranges,
// gives no identity.
TEST(DocumentInformation, UnDocumentIncorrectNeDonneRien) {
  const QString correct =
      u"<INFORMATIONAPPLICATION NOM=\"X\" PRODUIT=\"2\" GENRE=\"7\" VERSION=\"1.2\" PLATEFORME=\"1\" PAYS=\"0\"/>"_qs;
  struct Cas {
    QString texte;
    bool lu;
  };
  // Works on a copy of the valid text. If avant is not found the text stays valid, so a mistyped
  // row fails its false expectation.
  const auto remplacer = [&](const char16_t* avant, const char16_t* apres) {
    return QString(correct).replace(QString::fromUtf16(avant), QString::fromUtf16(apres));
  };
  // PAYS 4294967296 is 2^32, which would turn into the valid 0 if it were cut to 32 bits before
  // the range check. PRODUIT +2 is refused for its sign, although 2 is in range.
  const std::vector<Cas> cas = {
      {correct, true},
      {remplacer(u"INFORMATIONAPPLICATION", u"AUTRE"), false},
      {remplacer(u" NOM=\"X\"", u""), false},
      {remplacer(u" VERSION=\"1.2\"", u""), false},
      {remplacer(u"PRODUIT=\"2\"", u"PRODUIT=\"17\""), false},
      {remplacer(u"PRODUIT=\"2\"", u"PRODUIT=\"+2\""), false},
      {remplacer(u"PRODUIT=\"2\"", u"PRODUIT=\"deux\""), false},
      {remplacer(u"GENRE=\"7\"", u"GENRE=\"-1\""), false},
      {remplacer(u"GENRE=\"7\"", u"GENRE=\"17\""), false},
      {remplacer(u"PLATEFORME=\"1\"", u"PLATEFORME=\"4\""), false},
      {remplacer(u"PAYS=\"0\"", u"PAYS=\"10\""), false},
      {remplacer(u"PAYS=\"0\"", u"PAYS=\"4294967296\""), false},
      {remplacer(u"VERSION=\"1.2\"", u"VERSION=\"12345678901\""), false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(qPrintable(c.texte));
    TDocumentDom document;
    // Each text is well-formed XML, so parsing must succeed and the refusal has to come from
    // LireIdentitePair.
    ASSERT_TRUE(TDocumentDom::ChargerTexte(c.texte, document));
    EXPECT_EQ(LireIdentitePair(document) != nullptr, c.lu);
  }
  EXPECT_EQ(LireIdentitePair(TDocumentDom()), nullptr);
}

}  // namespace
}  // namespace orvane
