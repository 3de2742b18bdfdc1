// The EduConnect parameter set: EduConnect is reached through a hub that
// speaks CAS, so the set is a thin layer over an inner CAS set (asked of the
// factory, pointed at the hub that the common products options choose), with
// a pilot flag and the declared service addresses of its own. In the console
// the factory has no instantiator: the inner set is nil.
//
//   IPtr<IParametresDelegationAuthentificationEduConnect> e = ...;
//   e->AjouterUrlServiceDeclaree(u"https://srv/edt/eleve.html"_qs);
//
// The serialised form is the base's only; the pilot flag and the addresses
// travel in the XML form. Main thread only.
#pragma once

#include "delegation/parametres_delegation_cas.h"

#include <QStringList>

namespace orvane {

// The CAS addresses of the EduConnect hub.
inline constexpr char16_t kUrlHubEduConnectProduction[] = u"https://hub.edu-connect.orvane.fr/EduConnect/cas";
inline constexpr char16_t kUrlHubEduConnectPreProduction[] =
    u"https://hub-preprod.edu-connect.orvane.fr/EduConnect/cas";

class IParametresDelegationAuthentificationEduConnect : public virtual IParametresDelegationAuthentification {
 public:
  OV_INTERFACE(IParametresDelegationAuthentificationEduConnect, IParametresDelegationAuthentification,
               "{D229A0DA-B3E9-442A-A519-562734D9A81A}")
  virtual IPtr<IParametresDelegationAuthentificationCAS> GetParametresCas() = 0;
  virtual QStringList GetUrlsServiceDeclarees() = 0;
  // The third operation of the interface; always False.
  virtual bool RequeteReservee() = 0;
  virtual bool GetPilote() = 0;
  virtual void SetPilote(bool valeur) = 0;
  virtual void AjouterUrlServiceDeclaree(const QString& url) = 0;
  virtual void SetUrlsServiceDeclarees(const QStringList& urls) = 0;
};

class TParametresDelegationEduConnect : public TParametresDelegationAuthentification,
                                        public IParametresDelegationAuthentificationEduConnect {
  OV_CLASSE_PARAMETRES_DELEGATION(TParametresDelegationEduConnect, TParametresDelegationAuthentification,
                                  "TPARAMETRESDELEGATIONEDUCONNECT")
  // A blank set (no identity), as the reader of a serialised set makes it.
  TParametresDelegationEduConnect(bool liberationAuto, IAccesseurEspacesModesDeLogin* accesseur);
  // With its identity: the inner CAS set asked of the factory and pointed
  // at the production or pre-production hub.
  TParametresDelegationEduConnect(bool liberationAuto, const TGUID& idParametres, const QString& nom,
                                  const TGUID& idSourceIdentifiant, IAccesseurEspacesModesDeLogin* accesseurParam);

  static void DeclarerInstanciateurs(IMetaInfoClasse* metaInfoClasse);

  // The base's reading; the inner set takes the identity source.
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // The base's form, then "Pilote" when true and one "UrlServiceDeclaree"
  // per address, in order (complete or not).
  void SerialiserDansXml(const TNoeudDom& noeud, bool complet) override;
  // The base's reading, then "Pilote" and the addresses (replaced; empty
  // ones kept).
  bool DeserialiserDepuisXml(const TNoeudDom& noeud, int32_t version) override;
  // The base's; the inner set takes the identity source.
  void Initialiser(const TGUID& id, const QString& nom, const TGUID& idSourceIdentifiant) override;

  IPtr<IParametresDelegationAuthentificationCAS> GetParametresCas() override { return FParametresCas; }
  QStringList GetUrlsServiceDeclarees() override { return FUrlsServiceDeclarees; }
  bool RequeteReservee() override { return false; }
  bool GetPilote() override { return FPilote; }
  void SetPilote(bool valeur) override { FPilote = valeur; }
  void AjouterUrlServiceDeclaree(const QString& url) override { FUrlsServiceDeclarees.append(url); }
  void SetUrlsServiceDeclarees(const QStringList& urls) override { FUrlsServiceDeclarees = urls; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  void TransmettreSource();

  IPtr<IParametresDelegationAuthentificationCAS> FParametresCas;
  bool FPilote = false;
  QStringList FUrlsServiceDeclarees;
};

// The EduConnect instantiator: the sets it makes with an identity ask for
// their inner CAS set.
class TInstanciateurParametresDelegationEduConnect : public TInstanciateurParametresDelegationAuthentification {
 public:
  using TInstanciateurParametresDelegationAuthentification::Instancier;
  using TInstanciateurParametresDelegationAuthentification::TInstanciateurParametresDelegationAuthentification;

  IPtr<IParametresDelegationAuthentification> Instancier(const TGUID& idParametres, const QString& nom,
                                                         const TGUID& idSourceIdentifiant) override;
};

}  // namespace orvane
