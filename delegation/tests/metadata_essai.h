// What the metadata tests of the SAML 2 and WS-Federation sets share: a
// file manager that records its calls and hands out a path chosen by the
// test, a location provider, an extra-address provider, a service-address
// decoration, metadata files written in a temporary folder, and the
// written descriptor read back by XPath after a round trip through text.
#pragma once

#include "delegation/decorateur_parametres_delegation_authentification.h"
#include "delegation/gestionnaire_mise_a_jour_fichiers.h"
#include "delegation/metadata_delegation.h"
#include "foundation/base/objet_interfacable.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::test::delegation {

class TGestionnaireFichiersEssai : public TObjetInterfacable, public IGestionnaireMiseAjourFichiers {
 public:
  TGestionnaireFichiersEssai() : TObjetInterfacable(true) {}

  void EnregistrerFichier(const TGUID& identifiant, const QString& nomFichier, const QString& emplacement,
                          const QString& valeur1, const QString& valeur2, bool option1, bool option2) override {
    Appels << u"Enregistrer %1 %2 %3 [%4][%5] %6 %7"_qs.arg(identifiant.ToString(), nomFichier, emplacement, valeur1,
                                                            valeur2, option1 ? u"1"_qs : u"0"_qs,
                                                            option2 ? u"1"_qs : u"0"_qs);
  }
  void OublierFichier(const TGUID& /*identifiant*/) override { Appels << u"Oublier"_qs; }
  void AffecterAdresse(const TGUID& /*identifiant*/, const QString& url) override { Appels << u"Adresse "_qs + url; }
  void AffecterAdresses(const TGUID& /*identifiant*/, const QStringList& urls) override {
    Appels << u"Adresses ["_qs + urls.join(u',') + u']';
  }
  QString GetCheminFichier(const TGUID& /*identifiant*/) override { return Chemin; }
  void MettreAJourFichier(const TGUID& /*identifiant*/) override { Appels << u"MettreAJour"_qs; }
  void Abonner(INotifMiseAJourFichier* abonne) override {
    Abonne = abonne;
    Appels << u"Abonner"_qs;
  }
  void Desabonner(INotifMiseAJourFichier* /*abonne*/) override { Appels << u"Desabonner"_qs; }

  QStringList Appels;
  QString Chemin;
  INotifMiseAJourFichier* Abonne = nullptr;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGestionnaireMiseAjourFichiers>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

class TFournisseurEmplacementEssai : public TObjetInterfacable, public IFournisseurEmplacementMetadata {
 public:
  TFournisseurEmplacementEssai() : TObjetInterfacable(true) {}
  QString GetEmplacement() override { return u"/srv/metadata"_qs; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFournisseurEmplacementMetadata>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

class TFournisseurAdressesEssai : public TObjetInterfacable, public IFournisseurAdressesService {
 public:
  explicit TFournisseurAdressesEssai(const QStringList& adresses) : TObjetInterfacable(true), FAdresses(adresses) {}
  QStringList GetAdresses() override { return FAdresses; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFournisseurAdressesService>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QStringList FAdresses;
};

// The service address as a decoration, attached under IFournisseurUrlService.
class TDecorationUrlServiceEssai : public TDecorateurParametresDelegationAuthentification,
                                   public IFournisseurUrlService {
 public:
  explicit TDecorationUrlServiceEssai(const QString& url) : FUrl(url) {}
  void SerialiserDansXml(const TNoeudDom& /*noeud*/) override {}
  void DeserialiserDepuisXml(const TNoeudDom& /*noeud*/) override {}
  bool OperationReservee() override { return false; }
  QString GetUrlService() override { return FUrl; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFournisseurUrlService>(this, iid, objet) ||
           TDecorateurParametresDelegationAuthentification::GetInterface(iid, objet);
  }

 private:
  QString FUrl;
};

// The services of a set under test; the test may drop either.
struct Services {
  IPtr<TGestionnaireFichiersEssai> gestionnaire = Creer<TGestionnaireFichiersEssai>();
  IPtr<TFournisseurEmplacementEssai> emplacement = Creer<TFournisseurEmplacementEssai>();
};

// Files written in a temporary folder of the test.
struct DossierMetadata {
  QTemporaryDir dossier;
  QString Ecrire(const QString& nom, const QByteArray& contenu) {
    const QString chemin = dossier.filePath(nom);
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenu);
    return chemin;
  }
};

// A metadata document written to text and loaded again, with the prefixes
// of every namespace of metadata documents for XPath.
inline TDocumentDom Relu(const TDocumentDom& ecrit) {
  TDocumentDom relu = TXMLUtils::DocumentDepuisChaine(TXMLUtils::DocumentEnChaine(ecrit, false));
  TExtensionsMsxml::SetSelectionNamespaces(relu, DeclarationsNamespaces({{kPrefixeMetadata, kNsMetadata},
                                                                         {kPrefixeSignature, kNsSignature},
                                                                         {kPrefixeSchemaInstance, kNsSchemaInstance},
                                                                         {kPrefixeFederation, kNsFederation},
                                                                         {kPrefixeAdressage, kNsAdressage},
                                                                         {kPrefixeAutorisation, kNsAutorisation}}));
  return relu;
}

// The values of the nodes selected, in document order.
inline QStringList Valeurs(const TNoeudDom& noeud, const QString& xpath) {
  QStringList valeurs;
  for (const TNoeudDom& n : SelectionnerNoeuds(noeud, xpath))
    valeurs << (n.nodeType() == TTypeNoeudDom::Element ? n.text() : n.nodeValue());
  return valeurs;
}

}  // namespace orvane::test::delegation
