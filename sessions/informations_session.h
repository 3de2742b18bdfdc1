// The information of a session's kind, kept in its permanent extensions under
// the GUID of its interface: what the session manager lists, counts and
// compares. Plain value holders that take every value in their constructor;
// the executable client's gateway is the one value that changes later.
//
//   session->AjouterExtensionPermanente(IInformationsSessionClientHttp::IID,
//       IPtr<IInformationsSessionClientHttp>(Creer<TInformationsSessionClientHttp>(u"Espace"_qs)));
//
// Main thread only.
#pragma once

#include "contrats/sessions_contrat.h"
#include "foundation/base/guid.h"
#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/information_application.h"
#include "foundation/values/versions.h"

#include <QString>

namespace orvane {

// Kind 0: the application's own session.
class IInformationsSessionApplicative : public virtual IInterface {
 public:
  // The GUID is also the key of the session's extension, so two kinds sharing one would be found
  // under each other's key.
  OV_INTERFACE(IInformationsSessionApplicative, IInterface, "{76A9EDBD-EE28-45B0-A161-A154380EED4D}")
  virtual TypeProduitOrvane GetProduit() = 0;
  virtual TypeGenreApplicationOrvane GetGenreApplication() = 0;
  virtual TypeVersion GetVersion() = 0;
};

// Kind 1: an executable client.
class IInformationsSessionClientExecutable : public virtual IInterface {
 public:
  // Shares no base with the application's interface beyond IInterface, so code that wants the
  // product of either kind must query each interface in turn.
  OV_INTERFACE(IInformationsSessionClientExecutable, IInterface, "{A0C68666-248B-4A29-BFD0-222A243F4864}")
  virtual TypeProduitOrvane GetProduit() = 0;
  virtual TypeGenreApplicationOrvane GetGenreApplication() = 0;
  virtual TypeVersion GetVersion() = 0;
  virtual TypeModeDeLogin GetModeDeLogin() = 0;
  virtual QString GetNomPoste() = 0;
  // True either because the constructor was given true or because a gateway was set later; the
  // value alone does not tell which.
  virtual bool GetConnexionDirecte() = 0;
  virtual TGUID GetIdentifiantPasserelle() = 0;
  // Keeps the gateway and marks the connection direct.
  virtual void SetIdentifiantPasserelle(const TGUID& identifiant) = 0;
};

// Kind 2: an HTTP client.
class IInformationsSessionClientHttp : public virtual IInterface {
 public:
  // Carries no product, application kind or version, so a reader that groups sessions by product
  // cannot get that value through this interface.
  OV_INTERFACE(IInformationsSessionClientHttp, IInterface, "{99B1762A-5A9B-4344-A220-A40164787372}")
  virtual QString GetNomEspace() = 0;
};

// Kind 3: a programming-interface session.
class IInformationsSessionApi : public virtual IInterface {
 public:
  OV_INTERFACE(IInformationsSessionApi, IInterface, "{D2C1951F-616C-46F5-A230-ACFB7EE466B1}")
  virtual TypeProduitOrvane GetProduit() = 0;
};

// Has no setter, so its values hold for the object's whole life; a change takes a new object.
class TInformationsSessionApplicative : public TObjetInterfacable, public IInformationsSessionApplicative {
 public:
  TInformationsSessionApplicative(TypeProduitOrvane produit, TypeGenreApplicationOrvane genre,
                                  const TypeVersion& version)
      : TObjetInterfacable(true), FProduit(produit), FGenreApplication(genre), FVersion(version) {}
  TypeProduitOrvane GetProduit() override { return FProduit; }
  TypeGenreApplicationOrvane GetGenreApplication() override { return FGenreApplication; }
  TypeVersion GetVersion() override { return FVersion; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeProduitOrvane FProduit;
  TypeGenreApplicationOrvane FGenreApplication;
  TypeVersion FVersion;
};

// Five of the seven values stay as constructed. The gateway and the direct flag change together,
// in SetIdentifiantPasserelle, so a caller that read them earlier may hold outdated copies.
class TInformationsSessionClientExecutable : public TObjetInterfacable, public IInformationsSessionClientExecutable {
 public:
  // Checks nothing between the arguments: a gateway given with connexionDirecte false is kept
  // exactly so. The initialisers follow the order in which the fields are declared, which is the
  // order C++ uses whatever the list says.
  TInformationsSessionClientExecutable(TypeProduitOrvane produit, TypeGenreApplicationOrvane genre,
                                       const TypeVersion& version, TypeModeDeLogin modeDeLogin, const QString& nomPoste,
                                       bool connexionDirecte, const TGUID& identifiantPasserelle)
      : TObjetInterfacable(true),
        FProduit(produit),
        FGenreApplication(genre),
        FVersion(version),
        FNomPoste(nomPoste),
        FConnexionDirecte(connexionDirecte),
        FIdentifiantPasserelle(identifiantPasserelle),
        FModeDeLogin(modeDeLogin) {}
  TypeProduitOrvane GetProduit() override { return FProduit; }
  TypeGenreApplicationOrvane GetGenreApplication() override { return FGenreApplication; }
  TypeVersion GetVersion() override { return FVersion; }
  TypeModeDeLogin GetModeDeLogin() override { return FModeDeLogin; }
  // Returns a copy, so a caller may alter the text without touching the session's information.
  QString GetNomPoste() override { return FNomPoste; }
  bool GetConnexionDirecte() override { return FConnexionDirecte; }
  TGUID GetIdentifiantPasserelle() override { return FIdentifiantPasserelle; }
  // Built with false and gateway A, then given gateway B, the object reports B and a direct
  // connection. An all-zero identifier sets the flag as well, since the argument is not tested,
  // and calling this again cannot bring the flag back to false.
  void SetIdentifiantPasserelle(const TGUID& identifiant) override {
    FIdentifiantPasserelle = identifiant;
    FConnexionDirecte = true;
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeProduitOrvane FProduit;
  TypeGenreApplicationOrvane FGenreApplication;
  TypeVersion FVersion;
  QString FNomPoste;
  // Can only go from false to true after construction, because the setter is the one later writer
  // and it writes true.
  bool FConnexionDirecte;
  TGUID FIdentifiantPasserelle;
  TypeModeDeLogin FModeDeLogin;
};

class TInformationsSessionClientHttp : public TObjetInterfacable, public IInformationsSessionClientHttp {
 public:
  // Marked explicit so that a plain text is not silently turned into session information. The name
  // is kept as given, an empty one included.
  explicit TInformationsSessionClientHttp(const QString& nomEspace) : TObjetInterfacable(true), FNomEspace(nomEspace) {}
  QString GetNomEspace() override { return FNomEspace; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  QString FNomEspace;
};

// The product is the only value held here; the rights passed when such a session is created are
// not part of this object.
class TInformationsSessionApi : public TObjetInterfacable, public IInformationsSessionApi {
 public:
  explicit TInformationsSessionApi(TypeProduitOrvane produit) : TObjetInterfacable(true), FProduit(produit) {}
  TypeProduitOrvane GetProduit() override { return FProduit; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeProduitOrvane FProduit;
};

}  // namespace orvane
