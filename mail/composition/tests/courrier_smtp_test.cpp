// The envelope of a mail: its recipients as RCPT TO takes them, and the
// deep copy that crosses threads.
#include "mail/composition/courrier_smtp.h"

#include "foundation/base/exceptions.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TypeNomsEtAdressesEMail Parties(std::initializer_list<QString> adresses) {
  TypeNomsEtAdressesEMail parties;
  for (const QString& a : adresses) parties.push_back(TypeNomEtAdresseEMail{QString(), a});
  return parties;
}

TypeDestinatairesEMail Destinataires(const TypeNomsEtAdressesEMail& directs, const TypeNomsEtAdressesEMail& copies,
                                     const TypeNomsEtAdressesEMail& cachees) {
  return TypeDestinatairesEMail{directs, copies, cachees};
}

TEST(CourrierSmtp, AdressesDesDestinataires) {
  struct Cas {
    const char* nom;
    TypeDestinatairesEMail destinataires;
    QStringList adresses;
  };
  const Cas cas[] = {
      {"triees par unites de code",
       Destinataires(Parties({u"b@x.fr"_qs, u"B@x.fr"_qs}), Parties({u"a@x.fr"_qs}), {}),
       {u"B@x.fr"_qs, u"a@x.fr"_qs, u"b@x.fr"_qs}},
      // The same address in To and Bcc gives one RCPT TO.
      {"une fois chacune",
       Destinataires(Parties({u"a@x.fr"_qs, u"c@x.fr"_qs}), {}, Parties({u"a@x.fr"_qs, u"a@x.fr"_qs})),
       {u"a@x.fr"_qs, u"c@x.fr"_qs}},
      {"adresses vides laissees",
       Destinataires(Parties({QString(), u"a@x.fr"_qs}), {}, Parties({QString()})),
       {u"a@x.fr"_qs}},
      // An empty address still counts as a recipient: no error, no address.
      {"seulement vides", Destinataires({}, Parties({QString()}), {}), {}},
  };
  for (const Cas& c : cas) {
    const TypeCourrierSmtp courrier = CreerCourrierSmtp(u"id"_qs, TypeNomEtAdresseEMail{u"E"_qs, u"e@x.fr"_qs},
                                                        c.destinataires, u"Objet"_qs, false, u"x\r\n"_qs, QString());
    EXPECT_EQ(AdressesDestinataires(courrier), c.adresses) << c.nom;
  }
  try {
    AdressesDestinataires(TypeCourrierSmtp{});
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Impossible d'envoyer un courrier électronique sans destinataire."_qs);
  }
}

TEST(CourrierSmtp, CopieProfonde) {
  const TypeCourrierSmtp courrier =
      CreerCourrierSmtp(u"id@poste"_qs, TypeNomEtAdresseEMail{u"E"_qs, u"e@x.fr"_qs}, {Parties({u"a@x.fr"_qs}), {}, {}},
                        u"Objet"_qs, true, u"Corps\r\n"_qs, u" (lot 2)"_qs);
  const TypeCourrierSmtp copie = Dupliquer(courrier);
  EXPECT_EQ(copie.Identifiant, courrier.Identifiant);
  EXPECT_EQ(copie.Expediteur.Adresse, u"e@x.fr"_qs);
  EXPECT_EQ(AdressesDestinataires(copie), QStringList{u"a@x.fr"_qs});
  EXPECT_TRUE(copie.AvecAttachement);
  EXPECT_EQ(copie.ComplErreur, u" (lot 2)"_qs);
  // No text shares its storage with the original: each thread owns its own.
  EXPECT_NE(copie.Donnees.constData(), courrier.Donnees.constData());
  EXPECT_NE(copie.Identifiant.constData(), courrier.Identifiant.constData());
  EXPECT_NE(copie.Destinataires[0][0].Adresse.constData(), courrier.Destinataires[0][0].Adresse.constData());
}

}  // namespace
}  // namespace orvane
