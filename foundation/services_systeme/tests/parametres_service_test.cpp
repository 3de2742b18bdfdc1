/*
 * Checks the texts that the parameter objects derive or pass on. The multi-server classes build
 * the name, title and arguments from the product version and the server's key at construction, and
 * refuse keys that would not fit between quotes; the standard class returns what it was given.
 */
#include "foundation/services_systeme/parametres_service.h"

#include "testing/information_application_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The multi-server parameters with a fixed title suffix.
class TParametresEssai : public TParametresServicesNTMultiServeur {
 public:
  using TParametresServicesNTMultiServeur::TParametresServicesNTMultiServeur;
  // The base class leaves this suffix abstract; giving only it lets the test reach the base title,
  // the one with the CRC.
  QString GetSuffixeTitre() override { return u"Données"_qs; }
};

// The identity is released when this function returns. The parameters keep the two version
// numbers, not the identity, so they remain usable.
IPtr<IParametresServicesNT> XFCG(const TypeVersion& version, const QString& cle) {
  IPtr<IInformationApplication> identite = Creer<test::TInformationApplicationTemoin>(u"Console"_qs, version);
  return Creer<TParametresServicesNTMultiServeurInfosXFCG>(
      identite.get(), cle, u"OvSrv"_qs, u"Orvane Serveur"_qs, u"Description"_qs, u"/opt/orvane/serveur"_qs,
      QStringList{u"Tcpip"_qs}, TypeLoginChiffre(), TypeMotDePasseChiffre(), u"Infos"_qs);
}

TEST(ParametresService, NomsEtTitresMultiServeur) {
  IPtr<IParametresServicesNT> p = XFCG({12, 3, 0, 1}, u"abc"_qs);
  // The old CRC-32 of "abc" is 1C57DB13.
  EXPECT_EQ(p->GetIdentifiant(), u"OvSrv123Service1C57DB13"_qs);
  // Version 12.3 gives "123" in both name and title, the numbers set side by side; this class
  // leaves the CRC out of the title.
  EXPECT_EQ(p->GetTitre(), u"Orvane Serveur 123 Infos"_qs);
  // The leading blank is part of the derived text, and the key stands between double quotes.
  EXPECT_EQ(p->GetParametresLigneDeCommande(), u" -Serveur \"abc\""_qs);
  EXPECT_EQ(p->GetExecutable(), u"/opt/orvane/serveur"_qs);
  EXPECT_EQ(p->GetDescription(), u"Description"_qs);
  EXPECT_EQ(p->GetDependances(), QStringList{u"Tcpip"_qs});
  p->Relayer();

  // Two keys of one version, or one key of two versions: two services.
  EXPECT_NE(XFCG({12, 3}, u"abd"_qs)->GetIdentifiant(), p->GetIdentifiant());
  EXPECT_NE(XFCG({12, 4}, u"abc"_qs)->GetIdentifiant(), p->GetIdentifiant());
  EXPECT_EQ(XFCG({12, 3, 9}, u"abc"_qs)->GetIdentifiant(), p->GetIdentifiant());
  // A version without its second number counts it 0.
  EXPECT_EQ(XFCG({7}, u"abc"_qs)->GetIdentifiant(), u"OvSrv70Service1C57DB13"_qs);

  IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{12, 3});
  IPtr<IParametresServicesNT> avecCrc =
      Creer<TParametresEssai>(identite.get(), u"abc"_qs, u"OvSrv"_qs, u"Orvane Serveur"_qs, QString(), QString(),
                              QStringList(), TypeLoginChiffre(), TypeMotDePasseChiffre());
  EXPECT_EQ(avecCrc->GetTitre(), u"Orvane Serveur 123 Données (1C57DB13)"_qs);
}

TEST(ParametresService, ClesRefusees) {
  // A quote would close the quoted argument early; the newline and 0x7F are control characters.
  // The exception comes from the constructor, so no object is left.
  for (const QString& cle : {u"a\"b"_qs, u"a\nb"_qs, u"\x7f"_qs}) {
    EXPECT_THROW(XFCG({12, 3}, cle), EArgumentException) << cle.toStdString();
  }
}

TEST(ParametresService, ParametresStandard) {
  IPtr<IParametresServicesNT> p = Creer<TParametresServiceNTStd>(
      u"OvStd"_qs, u"Orvane Standard"_qs, u"D"_qs, u"/opt/x"_qs, u"-a"_qs, QStringList(),
      TypeLoginChiffre::Create(u"service"_qs), TypeMotDePasseChiffre::Create(u"secret"_qs));
  EXPECT_EQ(p->GetIdentifiant(), u"OvStd"_qs);
  EXPECT_EQ(p->GetTitre(), u"Orvane Standard"_qs);
  EXPECT_EQ(p->GetParametresLigneDeCommande(), u"-a"_qs);
  EXPECT_EQ(p->GetCompte().EnClair(), u"service"_qs);
  EXPECT_EQ(p->GetMotDePasse().EnClair(), u"secret"_qs);
  // Goes through GetInterface, which must answer for this interface when asked from the bare
  // IInterface.
  EXPECT_TRUE(Interroger<IParametresServicesNT>(static_cast<IInterface*>(p.get())));
}

}  // namespace
}  // namespace orvane
