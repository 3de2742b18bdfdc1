// The archive dialog: the base choices with and without a current base,
// "Archiver" enabled for existing files only, the proposed names, filters
// and kinds by type and product, a cancelled save keeping the dialog open.
#include "pages/ecrans/fiche_choix_archivage_base.h"

#include "application/messages/message_simple.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <optional>

namespace orvane {
namespace {

QString NomsGenres(const TypeFichiersAnnexesArchives& g) {
  QStringList r;
  for (int32_t i = 0; i <= static_cast<int32_t>(TypeFichierAnnexeArchive::FAA_ImagePageEtablissement); ++i)
    if (g.Contient(static_cast<TypeFichierAnnexeArchive>(i)))
      r << InfosTypeDe<TypeFichierAnnexeArchive>()->NomValeur(i);
  return r.join(u',');
}

class ChoixArchivage : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.isValid());
    base = dossier.filePath(u"Lycee.velmo"_qs);
    QFile f(base);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("base");
  }
  QTemporaryDir dossier;
  QString base;
};

TEST_F(ChoixArchivage, TextesEtChoixSelonLaBaseActuelle) {
  TChoixArchivageBase avec(POV_VELMO, base);
  EXPECT_EQ(avec.windowTitle(), u"Fabriquer une archive chiffrée ou compressée"_qs);
  EXPECT_EQ(avec.GroupBoxChoixDeLaBase()->title(), u" Base à archiver "_qs);
  EXPECT_EQ(avec.GroupBoxChoixType()->title(), u" Type d'archive "_qs);
  EXPECT_EQ(avec.RadioChiffree()->text(), u"chiffrée (.archs)"_qs);
  EXPECT_EQ(avec.RadioCompressee()->text(), u"compressée (.zip)"_qs);
  EXPECT_TRUE(avec.RadioCompressee()->isChecked());
  EXPECT_EQ(avec.BtnArchiver()->text(), u"Archiver"_qs);
  EXPECT_EQ(avec.BtnChoixAutreBase()->text(), u"..."_qs);
  EXPECT_FALSE(avec.RadioBaseActuelle()->isHidden());
  EXPECT_TRUE(avec.RadioBaseActuelle()->isChecked());
  EXPECT_EQ(avec.EditBaseActuelle()->text(), base);
  EXPECT_TRUE(avec.BtnArchiver()->isEnabled());

  // Without a current base only "Une autre base" is offered, and checked.
  TChoixArchivageBase sans(POV_VELMO, QString());
  EXPECT_TRUE(sans.RadioBaseActuelle()->isHidden());
  EXPECT_TRUE(sans.RadioAutreBase()->isHidden());
  EXPECT_TRUE(sans.EditBaseActuelle()->isHidden());
  EXPECT_TRUE(sans.RadioAutreBase()->isChecked());
  EXPECT_FALSE(sans.BtnArchiver()->isEnabled());
  // Only an existing file of this machine, leading blanks aside, enables it.
  const struct {
    QString texte;
    bool actif;
  } saisies[] = {{u"   "_qs + base, true}, {dossier.path(), false}, {base + u".absent"_qs, false}, {QString(), false}};
  for (const auto& s : saisies) {
    sans.EditAutreBase()->setText(s.texte);
    EXPECT_EQ(sans.BtnArchiver()->isEnabled(), s.actif) << s.texte.toStdString();
  }
  // A current base that no longer exists does not enable it.
  TChoixArchivageBase absente(POV_VELMO, base + u".absent"_qs);
  EXPECT_FALSE(absente.BtnArchiver()->isEnabled());
}

// Choosing the other base: the dialog's filter and folder, the choice put
// in the edit; a click on "Une autre base" without a file opens it first.
TEST_F(ChoixArchivage, ChoixDUneAutreBase) {
  TChoixArchivageBase fiche(POV_SORVIK, base);
  QStringList demandes;
  std::optional<QString> reponse = base;
  fiche.ChoisirFichierBase = [&](QString& nom, const QString& filtre, const QString& extension, const QString& d) {
    demandes << nom + u'|' + filtre + u'|' + extension + u'|' + d;
    if (!reponse) return false;
    nom = *reponse;
    return true;
  };
  fiche.RadioAutreBase()->click();
  EXPECT_EQ(demandes, QStringList{u"|Choix de la base à archiver (*.svk)|*.svk|.svk|"_qs + dossier.path()});
  EXPECT_EQ(fiche.EditAutreBase()->text(), base);
  EXPECT_TRUE(fiche.RadioAutreBase()->isChecked());
  EXPECT_TRUE(fiche.BtnArchiver()->isEnabled());
  // With a file already there, the click asks nothing.
  fiche.RadioBaseActuelle()->click();
  fiche.RadioAutreBase()->click();
  EXPECT_EQ(demandes.size(), 1);
  reponse.reset();
  fiche.BtnChoixAutreBase()->click();
  EXPECT_EQ(demandes.size(), 2);
  EXPECT_EQ(fiche.EditAutreBase()->text(), base);
}

TEST_F(ChoixArchivage, NomsFiltresEtGenresDeLArchive) {
  const QString lycee = dossier.filePath(u"Lycee"_qs);
  const struct {
    const char* nom;
    TypeProduitOrvane produit;
    bool chiffree;
    QString demande;
    QString genres;
  } cas[] = {
      {"compressée", POV_VELMO, false, lycee + u"(velmo).zip|Fichiers archives (*.zip)|*.zip|.zip"_qs,
       u"FAA_Photos,FAA_QCM,FAA_SignatureEmail,FAA_FormatImpExp"_qs},
      {"chiffrée", POV_VELMO, true, lycee + u"(velmo).archs|Fichiers archives sécurisées (*.archs)|*.archs|.archs"_qs,
       u"FAA_Photos,FAA_QCM,FAA_SignatureEmail,FAA_FormatImpExp"_qs},
      {"BRL", POV_BRELCAM, false, lycee + u"(velmo).zip|Fichiers archives (*.zip)|*.zip|.zip"_qs,
       u"FAA_Photos,FAA_SignatureEmail,FAA_FormatImpExp,FAA_ImagePageEtablissement"_qs},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    TChoixArchivageBase fiche(c.produit, base);
    QStringList demandes;
    TypeFichiersAnnexesArchives offerts;
    bool valider = false;
    fiche.ChoisirFichierArchive = [&](QString& nom, const TypeFichiersAnnexesArchives& o,
                                      TypeFichiersAnnexesArchives& choisis, const QString& filtre,
                                      const QString& extension) {
      demandes << nom + u'|' + filtre + u'|' + extension;
      offerts = o;
      if (!valider) return false;
      nom = dossier.filePath(u"choisie"_qs) + extension;
      choisis = {TypeFichierAnnexeArchive::FAA_Photos};
      return true;
    };
    (c.chiffree ? fiche.RadioChiffree() : fiche.RadioCompressee())->setChecked(true);
    // Cancelled: the dialog stays open with its choices.
    fiche.BtnArchiver()->click();
    EXPECT_EQ(fiche.ModalResult(), 0);
    EXPECT_EQ(fiche.RadioChiffree()->isChecked(), c.chiffree);
    valider = true;
    fiche.BtnArchiver()->click();
    EXPECT_EQ(fiche.ModalResult(), kResultatOk);
    EXPECT_EQ(demandes, (QStringList{c.demande, c.demande}));
    EXPECT_EQ(NomsGenres(offerts), NomsGenres(FichiersAnnexesOffertsArchive(c.produit)));
    EXPECT_EQ(fiche.Resultat().BaseAArchiver, base);
    EXPECT_EQ(fiche.Resultat().NomArchive, dossier.filePath(u"choisie"_qs) + (c.chiffree ? u".archs"_qs : u".zip"_qs));
    EXPECT_EQ(NomsGenres(fiche.Resultat().FichiersAnnexes), c.genres);
  }
}

}  // namespace
}  // namespace orvane
