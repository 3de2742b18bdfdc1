/*
 * Checks the replacement of standard folders by configured ones: the set of overrides in memory,
 * its storage in the registry and the paths worked out from it. Enregistrer builds a set and
 * stores it, LireSurchargesRepertoires reads the data and documents folders back, and
 * DossierInterneApplication applies the result. Storing a set does not erase the values stored
 * before it, so the order of the calls within a test matters.
 */
#include "foundation/systeme/surcharges_repertoires.h"

#include "foundation/systeme/registre.h"
#include "platform/dossiers/registre_sqlite.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

TEST(SurchargesRepertoires, PremiereValeurGardee) {
  IPtr<ISurchargeRepertoiresWindows> s = Creer<TSurchargeRepertoireWindows>();
  EXPECT_EQ(ISurchargeRepertoiresWindows::IID.ToString(), u"{FF8041E9-5993-4B71-9F0B-0012AAB871B3}"_qs);
  EXPECT_TRUE(s->AjouterSurcharge(u"CSIDL_COMMON_APPDATA"_qs, u"/srv/a"_qs));
  EXPECT_FALSE(s->AjouterSurcharge(u"CSIDL_COMMON_APPDATA"_qs, u"/srv/b"_qs));
  // Keys are compared with their case, so this one is new, while the repeated key above is refused
  // and leaves "/srv/a" in place.
  EXPECT_TRUE(s->AjouterSurcharge(u"csidl_common_appdata"_qs, u"/srv/c"_qs));
  EXPECT_EQ(s->GetValeur(u"CSIDL_COMMON_APPDATA"_qs), u"/srv/a"_qs);
  EXPECT_EQ(s->GetCles(), QStringList({u"CSIDL_COMMON_APPDATA"_qs, u"csidl_common_appdata"_qs}));
  try {
    s->GetValeur(u"absente"_qs);
    ADD_FAILURE();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), u"Elément introuvable"_qs);
  }
}

class SurchargesEnregistrees : public testing::Test {
 protected:
  void Enregistrer(const std::vector<std::pair<QString, QString>>& valeurs) {
    IPtr<ISurchargeRepertoiresWindows> s = Creer<TSurchargeRepertoireWindows>();
    for (const auto& [cle, valeur] : valeurs) s->AjouterSurcharge(cle, valeur);
    // Only the keys of this set are written; the others keep their stored value.
    EnregistrerSurchargesRepertoires(s.get());
  }
  test::TRacinesTemporaires racines_;
};

TEST_F(SurchargesEnregistrees, PrecedenceDesValeurs) {
  const QString programme = u"/opt/orvane/bin"_qs;
  struct Cas {
    const char* nom;
    std::vector<std::pair<QString, QString>> valeurs;
    QString donnees;
    QString documents;
  };
  // The cases build on each other. The last one stores an empty value for the program's folder,
  // which falls back on "/srv/commun" from the first case, and its documents folder is the one
  // stored by the second.
  const std::vector<Cas> cas = {
      {"commune seule", {{u"CSIDL_COMMON_APPDATA"_qs, u"/srv/commun"_qs}}, u"/srv/commun"_qs, {}},
      {"dossier du programme d'abord",
       {{programme, u"/srv/programme"_qs}, {u"CSIDL_MYDOCUMENTS"_qs, u"/srv/docs"_qs}},
       u"/srv/programme"_qs,
       u"/srv/docs"_qs},
      {"valeur vide du programme", {{programme, QString()}}, u"/srv/commun"_qs, u"/srv/docs"_qs},
  };
  for (const Cas& c : cas) {
    Enregistrer(c.valeurs);
    QString donnees, documents;
    LireSurchargesRepertoires(donnees, documents, programme);
    EXPECT_EQ(donnees, c.donnees) << c.nom;
    EXPECT_EQ(documents, c.documents) << c.nom;
  }
  // Stored under the machine's hive, where the diagnostics read them.
  TRegistre registre;
  EXPECT_EQ(registre.LireClef(u"SOFTWARE\\Orvane\\SurchargeRepertoiresWindows"_qs, u"CSIDL_MYDOCUMENTS"_qs),
            u"/srv/docs"_qs);
}

TEST_F(SurchargesEnregistrees, EchecsSansErreur) {
  // Filled beforehand to show that a reading which finds nothing clears both results.
  QString donnees = u"x"_qs, documents = u"y"_qs;
  LireSurchargesRepertoires(donnees, documents, u"/opt"_qs);
  EXPECT_TRUE(donnees.isEmpty());
  EXPECT_TRUE(documents.isEmpty());
  // A value that is not text stops the reading.
  plateforme::TypeCleRegistre* cle = nullptr;
  ASSERT_TRUE(
      plateforme::CreerCleRegistre(plateforme::TypeRuche::Machine, QString::fromUtf16(kCleSurchargesRepertoires), cle));
  ASSERT_TRUE(plateforme::EcrireValeurRegistre(cle, u"CSIDL_COMMON_APPDATA"_qs, 4, QByteArray(4, '\1')));
  plateforme::FermerCleRegistre(cle);
  // Valid text, but it is not reached: the reading stops at the value before it, and the documents
  // folder stays empty.
  Enregistrer({{u"CSIDL_MYDOCUMENTS"_qs, u"/srv/docs"_qs}});
  LireSurchargesRepertoires(donnees, documents, u"/opt"_qs);
  EXPECT_TRUE(donnees.isEmpty());
  EXPECT_TRUE(documents.isEmpty());
}

TEST_F(SurchargesEnregistrees, DossierInterne) {
  const QString machine = racines_.Racine() + u"/machine"_qs;
  // The separators become "#", with a single one for the colon and backslash after the drive
  // letter, and the ".exe" is dropped. In the next path the dot of "orvane.d" stays, as it belongs
  // to a folder.
  EXPECT_EQ(DossierInterneApplication(u"C:\\Apps\\Console\\bin\\Admin.exe"_qs),
            machine + u"/Orvane/_Interne/Applications/C#Apps#Console#bin#Admin/"_qs);
  EXPECT_EQ(DossierInterneApplication(u"/opt/orvane.d/admin"_qs),
            machine + u"/Orvane/_Interne/Applications/#opt#orvane.d#admin/"_qs);
  // Without a name: this code's module, the test program.
  EXPECT_TRUE(DossierInterneApplication(QString()).startsWith(machine + u"/Orvane/_Interne/Applications/#"_qs));
  Enregistrer({{u"CSIDL_COMMON_APPDATA"_qs, u"/srv/deplace"_qs}});
  // The stored override now replaces the machine root as the start of the path; a name without
  // separators is used as it is.
  EXPECT_EQ(DossierInterneApplication(u"Admin"_qs), u"/srv/deplace/Orvane/_Interne/Applications/Admin/"_qs);
}

}  // namespace
}  // namespace orvane
