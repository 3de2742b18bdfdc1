/*
 * Runs small batches of HTML mails through the converter and checks the SMTP envelopes that come
 * out, one per mail. Parametres gives the default configuration with one complete sender account,
 * and Lot makes mails that differ by their index. Envelope fields are compared directly, but
 * headers only after a Python parser has read the written message, so the expected values are in
 * decoded form. The conversion empties the mails it is given, hence a new Lot before each call.
 */
#include "mail/composition/convertisseur_email.h"

#include "testing/analyse_mime_essai.h"
#include "testing/parametres_smtp_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TypeParametresSmtp Parametres() {
  TypeParametresSmtp p{ComptesExpediteurParDefaut(), ConfigSmtpParDefaut()};
  AjouterInfoExpediteur(p.ComptesExpediteur, test::CompteExpediteurComplet());
  return p;
}

TListeCourriersHtml Lot(int nombre) {
  TListeCourriersHtml courriers;
  for (int i = 0; i < nombre; ++i) {
    auto mail = std::make_unique<TCourrierHtml>(u"L"_qs + QString::number(i));
    mail->AjouterDestinataireDeGenre(CreerNomEtAdresseEMail(QString(), u"d"_qs + QString::number(i) + u"@x.fr"_qs),
                                     TypeGenreDestinataireEMail::gdeDirect);
    mail->SetObjet(u"Objet "_qs + QString::number(i));
    mail->SetIdentifiant(QString::number(i) + u"@lycee.fr"_qs);
    mail->SetContenuHtml(u"<p>x</p>"_qs);
    if (i == 1) mail->AjouterPieceJointe("pj", u"a.txt"_qs);
    courriers.push_back(std::move(mail));
  }
  return courriers;
}

// One envelope per mail in order, one date for the batch, the mails emptied.
TEST(ConvertisseurEMail, LotSansExpediteurImpose) {
  const IPtr<IInstanciateurConvertisseurEMail> instanciateur(Creer<TInstanciateurConvertisseurStandard>());
  const IPtr<IConvertisseurEMail> convertisseur = instanciateur->Instancier(Parametres());
  TListeCourriersHtml courriers = Lot(3);
  const TypeCourriersSmtp enveloppes = convertisseur->Convertir(courriers, TypeNomEtAdresseEMail(), false);
  ASSERT_EQ(enveloppes.size(), 3u);
  QString date;
  for (size_t i = 0; i < enveloppes.size(); ++i) {
    const TypeCourrierSmtp& e = enveloppes[i];
    EXPECT_EQ(e.Identifiant, QString::number(i) + u"@lycee.fr"_qs);
    EXPECT_EQ(e.Objet, u"Objet "_qs + QString::number(i));
    EXPECT_EQ(e.Expediteur.Adresse, u"vs@lycee.fr"_qs);
    EXPECT_EQ(e.AvecAttachement, i == 1);
    EXPECT_EQ(courriers[i]->GetNombreSections(), 0);
    const QJsonObject entetes = test::AnalyserCourrierAvecPython(e.Donnees)[u"entetes"_qs].toObject();
    EXPECT_EQ(entetes[u"From"_qs].toString(), u"Vie scolaire <vs@lycee.fr>"_qs);
    EXPECT_EQ(entetes[u"Reply-To"_qs].toString(), u"reponse@lycee.fr"_qs);
    EXPECT_EQ(entetes[u"To"_qs].toString(), u"d"_qs + QString::number(i) + u"@x.fr"_qs);
    // The first mail's date is the reference; a clock read again for each mail could move on by a
    // second within the batch.
    if (i == 0) date = entetes[u"Date"_qs].toString();
    EXPECT_FALSE(date.isEmpty());
    EXPECT_EQ(entetes[u"Date"_qs].toString(), date);
  }
}

// An imposed sender writes From; the account answers, and names both.
TEST(ConvertisseurEMail, ExpediteurImpose) {
  const IPtr<IConvertisseurEMail> convertisseur(Creer<TConvertisseurEMail>(Parametres()));
  // The address is the imposed one in both cases. The account's name stays first, and "via" is
  // added only when the imposed name is not empty.
  const struct {
    QString nomImpose;
    QString from;
  } cas[] = {{u"Plateforme"_qs, u"Vie scolaire via Plateforme <noreply@plateforme.fr>"_qs},
             {QString(), u"Vie scolaire <noreply@plateforme.fr>"_qs}};
  for (const auto& c : cas) {
    TListeCourriersHtml courriers = Lot(1);
    const TypeCourriersSmtp enveloppes =
        convertisseur->Convertir(courriers, CreerNomEtAdresseEMail(c.nomImpose, u"noreply@plateforme.fr"_qs), false);
    ASSERT_EQ(enveloppes.size(), 1u);
    EXPECT_EQ(enveloppes[0].Expediteur.Adresse, u"noreply@plateforme.fr"_qs);
    const QJsonObject entetes = test::AnalyserCourrierAvecPython(enveloppes[0].Donnees)[u"entetes"_qs].toObject();
    EXPECT_EQ(entetes[u"From"_qs].toString(), c.from);
    // Replies go to the account's own address here, not to its reply address as without an imposed
    // sender.
    EXPECT_EQ(entetes[u"Reply-To"_qs].toString(), u"vs@lycee.fr"_qs);
  }
}

}  // namespace
}  // namespace orvane
