/*
 * Plays the server's side of delegation management from state held in memory. The constructor
 * turns the scenario into delegation objects and parameter sets, and the service methods then read
 * or change those same objects. Each service method passes its call to Noter before it touches
 * that state, so a call the scenario refuses is written down but changes nothing. Creations then
 * go through Ajouter, while modification, activation and deletion find their set through
 * Parametres. GetInfos reports from the same objects, so it reflects the changes made by earlier
 * calls.
 */
#include "testing/serveur_essai/service_gestion_delegations_essai.h"

#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "delegation/descriptions_gestion_delegations_authentification.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/fabrique_guid.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"

#include <algorithm>

namespace orvane::test {

namespace {

// Slot of a protocol in FDelegations. The bound 5 is the size of that array: a value of 4 gives
// slot 4, while 5 or 7 falls back to slot 0, so the index stays inside the array whatever number a
// scenario or a caller casts to the enum.
size_t Rang(TypeDelegationAuthentification protocole) {
  const auto rang = static_cast<size_t>(protocole);
  return rang < 5 ? rang : 0;
}

// Builds a delegation object without parameter sets. The concrete class depends on the protocol
// because UrlDeService is set through the CAS, WS-Federation and SAML classes; for EduConnect and
// for any other value urlService is ignored.
IPtr<TDelegationAuthentificationAS> NouvelleDelegation(TypeDelegationAuthentification protocole,
                                                       const QString& urlService) {
  using enum TypeDelegationAuthentification;
  IPtr<TDelegationAuthentificationAS> d;
  switch (protocole) {
    case daCAS: {
      auto* cas = Creer<TDelegationCASAS>();
      cas->UrlDeService = urlService;
      d = cas;
      break;
    }
    case daWsFed: {
      auto* wsFed = Creer<TDelegationWsFedAS>();
      wsFed->UrlDeService = urlService;
      d = wsFed;
      break;
    }
    case daSAML: {
      auto* saml = Creer<TDelegationSamlAS>();
      saml->UrlDeService = urlService;
      d = saml;
      break;
    }
    case daEduConnect: d = Creer<TDelegationEduConnectAS>(); break;
    default: d = Creer<TDelegationAuthentificationAS>(); break;
  }
  // Set after the switch so that objects of the default branch carry their protocol too; GetInfos
  // reads it back to decide what a later reading leaves out.
  d->Protocole = protocole;
  return d;
}

// A scenario's parameter set as the object of its protocol.
IPtr<TParametresASDelegationAuthentification> NouveauxParametres(const TParametresDelegationScenarioEssai& s) {
  using enum TypeDelegationAuthentification;
  const auto protocole = static_cast<TypeDelegationAuthentification>(s.protocole);
  const auto statut = static_cast<TypeStatutContactServeur>(s.statut);
  IPtr<TParametresASDelegationAuthentification> p;
  // The scenario's status goes only to WS-Federation and SAML sets. A protocol that is none of the
  // three tested here gets an EduConnect set, which takes neither address nor status.
  if (protocole == daCAS) {
    p = Creer<TParametresASDelegationCAS>(true, s.urlService);
  } else if (protocole == daWsFed) {
    auto* wsFed = Creer<TParametresASDelegationWsFed>(true, s.urlService);
    wsFed->StatutContactServeur = statut;
    p = wsFed;
  } else if (protocole == daSAML) {
    auto* saml = Creer<TParametresASDelegationSaml>(true, s.urlService);
    saml->StatutContactServeur = statut;
    p = saml;
  } else {
    p = Creer<TParametresASDelegationEduConnect>();
  }
  // A scenario that fixes the identifier lets a test name the set in later calls; without one the
  // set gets a fresh GUID, which the client learns from GetInfos.
  p->IdParametres = s.id ? *s.id : TOvFactoryGUID::NouveauGUID();
  p->Nom = s.nom;
  p->Actif = s.actif;
  for (const uint8_t m : s.modes) p->ModesDeLogin.Inclure(static_cast<TypeModeDeLogin>(m));
  for (const uint8_t e : s.espaces) p->Espaces.Inclure(e);
  return p;
}

// Starts the JSON line of a call. Noter finds the method under the key "methode", so the name
// given here must be spelled as in the scenario's list of refusals.
QJsonObject Appel(const char16_t* methode, std::initializer_list<std::pair<QString, QJsonValue>> membres) {
  QJsonObject appel{{u"methode"_qs, QString::fromUtf16(methode)}};
  for (const auto& [nom, valeur] : membres) appel.insert(nom, valeur);
  return appel;
}

}  // namespace

// FEmpreinte is initialised from FScenario, not from the parameter, so FScenario must stay
// declared before it in the class: members are initialised in declaration order.
TServiceGestionDelegationsEssai::TServiceGestionDelegationsEssai(TListeProxiesServicesInvocables* proxies,
                                                                 const TScenarioEssai& scenario)
    : TServiceInvocable(proxies),
      FScenario(scenario.gestionDelegations),
      FAppels(scenario),
      FEmpreinte(FScenario.empreinte) {
  DeclarerClassesDelegationAS();
  // The delegation objects come before the parameter sets. In the other order Delegation would
  // make bare objects to hold the sets, and the assignment at the end of this loop would then
  // replace them, sets included.
  for (const TDelegationScenarioEssai& s : FScenario.delegations) {
    const auto protocole = static_cast<TypeDelegationAuthentification>(s.protocole);
    IPtr<TDelegationAuthentificationAS> d = NouvelleDelegation(protocole, s.urlService);
    for (const uint8_t m : s.modes) d->ModesDeLogin.Inclure(static_cast<TypeModeDeLogin>(m));
    for (const uint8_t e : s.espaces) d->Espaces.Inclure(e);
    d->FPlusieursParametresPossibles = s.plusieurs;
    // Two scenario entries that fall in the same slot do not add up: the later one replaces the
    // earlier.
    FDelegations[Rang(protocole)] = d;
  }
  // A set whose protocol has no delegation entry in the scenario still finds a place, since
  // Delegation makes the missing object, with an empty service address. GetInfos then sends that
  // protocol as well.
  for (const TParametresDelegationScenarioEssai& s : FScenario.parametres) {
    const IPtr<TParametresASDelegationAuthentification> p = NouveauxParametres(s);
    Delegation(static_cast<TypeDelegationAuthentification>(s.protocole)).Parametres.append(p);
  }
}

// The proxy's description is derived from the type information of the interface, so a method added
// to the contract needs no change here.
void TServiceGestionDelegationsEssai::EnregistrerProxies() {
  const IPtr<IInfoServiceInvocable> description(
      Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceASGestionDelegationsAuthentifications>()));
  EnregistrerProxy(
      IPtr<IProxyServiceInvocable>(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false)).get());
}

// The service's own interface is tried first; the base class answers for the identifiers it does
// not match.
bool TServiceGestionDelegationsEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceASGestionDelegationsAuthentifications>(this, iid, objet) ||
         TServiceInvocable::GetInterface(iid, objet);
}

// The refusal is looked up by exact method name, and the first matching entry gives the text of
// the exception. With an entry for "AffecterActif", that method raises on each call while the
// others go on working.
void TServiceGestionDelegationsEssai::Noter(const QJsonObject& appel) {
  // Written before the refusal is looked up, so that the log also shows the calls that were
  // refused.
  FAppels.Noter(appel);
  const QString methode = appel.value(u"methode"_qs).toString();
  for (const auto& [refusee, texte] : FScenario.refus)
    if (refusee == methode) throw Exception(texte);
}

// Unlike Parametres, this creates what is missing, so it suits additions; a mere lookup through it
// would make the protocol appear in GetInfos.
TDelegationAuthentificationAS& TServiceGestionDelegationsEssai::Delegation(TypeDelegationAuthentification protocole) {
  IPtr<TDelegationAuthentificationAS>& d = FDelegations[Rang(protocole)];
  if (!d) d = NouvelleDelegation(protocole, QString());
  return *d;
}

// Searches only the slot of the given protocol: the identifier of a SAML set asked for under CAS
// is unknown. The result shares the stored object, so changes made through it are changes to the
// service's state.
IPtr<IParametresASDelegation> TServiceGestionDelegationsEssai::Parametres(TypeDelegationAuthentification protocole,
                                                                          const TGUID& id) {
  if (const IPtr<TDelegationAuthentificationAS>& d = FDelegations[Rang(protocole)]) {
    for (const IPtr<IParametresASDelegation>& p : d->Parametres)
      if (p->GetIdParametres() == id) return p;
  }
  // Reached both when the protocol has no delegation object and when none of its sets has this
  // identifier.
  throw Exception(SParametresDelegationInconnus, {id.ToString()});
}

TGUID TServiceGestionDelegationsEssai::Ajouter(TypeDelegationAuthentification protocole,
                                               TParametresASDelegationAuthentification* parametres) {
  // The caller passes a bare pointer fresh from Creer. Holding it here first keeps the set owned
  // through the steps that follow, and until its identifier has been read for the return.
  const IPtr<IParametresASDelegation> tenus(parametres);
  parametres->IdParametres = TOvFactoryGUID::NouveauGUID();
  Delegation(protocole).Parametres.append(tenus);
  return parametres->IdParametres;
}

void TServiceGestionDelegationsEssai::GetInfos(QString& empreinteCertificat,
                                               TDelegationAuthentificationASDynArray& delegations) {
  Noter(Appel(u"GetInfos", {}));
  empreinteCertificat = FEmpreinte;
  delegations.clear();
  // Counted after Noter, so a GetInfos that the scenario refuses does not use up the first
  // reading.
  const bool premiere = FLectures++ == 0;
  for (const IPtr<TDelegationAuthentificationAS>& d : FDelegations) {
    if (!d) continue;
    const auto protocole = static_cast<uint8_t>(d->Protocole);
    // With protocol 3 listed in premiereLectureSeule, the first answer includes its object and the
    // second does not. The object stays in FDelegations, so calls that change its sets still find
    // them.
    if (!premiere &&
        std::ranges::find(FScenario.premiereLectureSeule, protocole) != FScenario.premiereLectureSeule.end())
      continue;
    // Hands out the stored object itself, not a copy, in slot order.
    delegations.append(IPtr<IDelegationAuthentificationAS>(d.get()));
  }
}

namespace {

// The call of a creation (no identifier) or a modification of a set, with
// its name and service address, then the protocol's own members.
QJsonObject AppelParametres(const char16_t* methode, const TGUID* id, const QString& nom, const QString& url,
                            std::initializer_list<std::pair<QString, QJsonValue>> membres) {
  // The common members are inserted after the protocol's own, and QJsonObject::insert replaces an
  // existing key, so "id", "nom" and "url_service" must not be used as names in membres.
  QJsonObject appel = Appel(methode, membres);
  if (id) appel.insert(u"id"_qs, id->ToString());
  appel.insert(u"nom"_qs, nom);
  appel.insert(u"url_service"_qs, url);
  return appel;
}

// Shared by creation and modification, like its WS-Federation and SAML counterparts. It leaves the
// identifier, Actif, the login modes and the spaces alone, so a modified set keeps them.
void RemplirCas(TParametresASDelegationCAS& p, const QString& nom, const QString& url, const TypeParamAuthCas& cas) {
  p.Nom = nom;
  p.UrlDeService = url;
  p.ParamAuthCas = cas;
}

void RemplirWsFed(TParametresASDelegationWsFed& p, const QString& nom, const QString& url,
                  const TypeParamAuthWsFed& wsFed) {
  p.Nom = nom;
  p.UrlDeService = url;
  p.ParamAuthWsFed = wsFed;
}

// Carries the SAML values once for both the log and the set. It is filled by position, and its
// three booleans follow one another, so reordering the fields would swap them without a compile
// error.
struct TypeSaml {
  QString urlMetadata;
  QString identifiantUnique;
  bool loginDirect;
  bool directToutLeTemps;
  bool directPasDeReponse;
};

void RemplirSaml(TParametresASDelegationSaml& p, const QString& nom, const QString& url, const TypeSaml& saml) {
  p.Nom = nom;
  p.UrlDeService = url;
  p.UrlMetadataServeur = saml.urlMetadata;
  p.IdentifiantUnique = saml.identifiantUnique;
  p.LoginDirect = saml.loginDirect;
  p.DirectToutLeTemps = saml.directToutLeTemps;
  p.DirectPasDeReponse = saml.directPasDeReponse;
}

QJsonObject AppelSaml(const char16_t* methode, const TGUID* id, const QString& nom, const QString& url,
                      const TypeSaml& saml) {
  return AppelParametres(methode, id, nom, url,
                         {{u"url_metadata"_qs, saml.urlMetadata},
                          {u"identifiant_unique"_qs, saml.identifiantUnique},
                          {u"login_direct"_qs, saml.loginDirect},
                          {u"direct_tout_le_temps"_qs, saml.directToutLeTemps},
                          {u"direct_pas_de_reponse"_qs, saml.directPasDeReponse}});
}

}  // namespace

// The set is made only after Noter has returned, so a refusal leaves no object behind.
TGUID TServiceGestionDelegationsEssai::CreerParametresCas(const QString& nom, const QString& urlDeService,
                                                          const TypeParamAuthCas& paramAuthCas) {
  Noter(AppelParametres(u"CreerParametresCas", nullptr, nom, urlDeService,
                        {{u"url_serveur_cas"_qs, paramAuthCas.UrlServeurCas}}));
  auto* p = Creer<TParametresASDelegationCAS>();
  RemplirCas(*p, nom, urlDeService, paramAuthCas);
  return Ajouter(TypeDelegationAuthentification::daCAS, p);
}

// An unknown identifier raises in Parametres, after the call has been logged and before any value
// is written.
void TServiceGestionDelegationsEssai::ModifierParametresCas(const TGUID& idParametres, const QString& nom,
                                                            const QString& urlDeService,
                                                            const TypeParamAuthCas& paramAuthCas) {
  Noter(AppelParametres(u"ModifierParametresCas", &idParametres, nom, urlDeService,
                        {{u"url_serveur_cas"_qs, paramAuthCas.UrlServeurCas}}));
  const IPtr<IParametresASDelegation> p = Parametres(TypeDelegationAuthentification::daCAS, idParametres);
  RemplirCas(dynamic_cast<TParametresASDelegationCAS&>(*p), nom, urlDeService, paramAuthCas);
}

TGUID TServiceGestionDelegationsEssai::CreerParametresWsFed(const QString& nom, const QString& urlDeService,
                                                            const TypeParamAuthWsFed& paramAuthWsFed) {
  Noter(AppelParametres(u"CreerParametresWsFed", nullptr, nom, urlDeService,
                        {{u"url_metadata"_qs, paramAuthWsFed.URLMetadataServeur}}));
  auto* p = Creer<TParametresASDelegationWsFed>();
  RemplirWsFed(*p, nom, urlDeService, paramAuthWsFed);
  // Only a creation takes statutCreation; ModifierParametresWsFed leaves the status as it was.
  p->StatutContactServeur = static_cast<TypeStatutContactServeur>(FScenario.statutCreation);
  return Ajouter(TypeDelegationAuthentification::daWsFed, p);
}

void TServiceGestionDelegationsEssai::ModifierParametresWsFed(const TGUID& idParametres, const QString& nom,
                                                              const QString& urlDeService,
                                                              const TypeParamAuthWsFed& paramAuthWsFed) {
  Noter(AppelParametres(u"ModifierParametresWsFed", &idParametres, nom, urlDeService,
                        {{u"url_metadata"_qs, paramAuthWsFed.URLMetadataServeur}}));
  const IPtr<IParametresASDelegation> p = Parametres(TypeDelegationAuthentification::daWsFed, idParametres);
  RemplirWsFed(dynamic_cast<TParametresASDelegationWsFed&>(*p), nom, urlDeService, paramAuthWsFed);
}

TGUID TServiceGestionDelegationsEssai::CreerParametresSaml(const QString& nom, const QString& urlDeService,
                                                           const QString& urlMetadataServeur,
                                                           const QString& identifiantUnique, bool loginDirect,
                                                           bool directToutLeTemps, bool directPasDeReponse) {
  const TypeSaml saml{urlMetadataServeur, identifiantUnique, loginDirect, directToutLeTemps, directPasDeReponse};
  Noter(AppelSaml(u"CreerParametresSaml", nullptr, nom, urlDeService, saml));
  auto* p = Creer<TParametresASDelegationSaml>();
  RemplirSaml(*p, nom, urlDeService, saml);
  p->StatutContactServeur = static_cast<TypeStatutContactServeur>(FScenario.statutCreation);
  return Ajouter(TypeDelegationAuthentification::daSAML, p);
}

void TServiceGestionDelegationsEssai::ModifierParametresSaml(const TGUID& idParametres, const QString& nom,
                                                             const QString& urlDeService,
                                                             const QString& urlMetadataServeur,
                                                             const QString& identifiantUnique, bool loginDirect,
                                                             bool directToutLeTemps, bool directPasDeReponse) {
  const TypeSaml saml{urlMetadataServeur, identifiantUnique, loginDirect, directToutLeTemps, directPasDeReponse};
  Noter(AppelSaml(u"ModifierParametresSaml", &idParametres, nom, urlDeService, saml));
  const IPtr<IParametresASDelegation> p = Parametres(TypeDelegationAuthentification::daSAML, idParametres);
  RemplirSaml(dynamic_cast<TParametresASDelegationSaml&>(*p), nom, urlDeService, saml);
}

// Changes FEmpreinte and not the scenario's copy, so FScenario keeps the initial value.
void TServiceGestionDelegationsEssai::AffecterEmpreinteCertificat(const QString& empreinteSha1) {
  Noter(Appel(u"AffecterEmpreinteCertificat", {{u"empreinte"_qs, empreinteSha1}}));
  FEmpreinte = empreinteSha1;
}

void TServiceGestionDelegationsEssai::AffecterActif(TypeDelegationAuthentification protocole, const TGUID& idParametres,
                                                    bool actif) {
  Noter(Appel(
      u"AffecterActif",
      {{u"protocole"_qs, static_cast<int>(protocole)}, {u"id"_qs, idParametres.ToString()}, {u"actif"_qs, actif}}));
  const IPtr<IParametresASDelegation> p = Parametres(protocole, idParametres);
  // Actif belongs to the class shared by the sets of all protocols, hence one method for them all.
  // The sets this service adds derive from that class.
  dynamic_cast<TParametresASDelegationAuthentification*>(p.get())->Actif = actif;
}

void TServiceGestionDelegationsEssai::AffecterModesDeLoginOuEspaces(
    std::span<const TypeAffectationsProtocole> affectationsParam) {
  QJsonArray affectations;
  for (const TypeAffectationsProtocole& a : affectationsParam) {
    QJsonArray modes;
    // Only these three modes are written to the log, as numbers; the sets receive the whole
    // ModesDeLogin value.
    for (const TypeModeDeLogin m :
         {TypeModeDeLogin::ML_ModeAdministratif, TypeModeDeLogin::ML_ModeEnseignant, TypeModeDeLogin::ML_VieScolaire})
      if (a.ModesDeLogin.Contient(m)) modes.append(static_cast<int>(m));
    QJsonArray espaces;
    // The counter is an int because a uint8_t is never equal to 256 and the loop would not end.
    // Spaces 0 and 3 give [0,3].
    for (int e = 0; e < 256; ++e)
      if (a.Espaces.Contient(static_cast<uint8_t>(e))) espaces.append(e);
    affectations.append(
        QJsonObject{{u"protocole"_qs, static_cast<int>(a.Protocole)}, {u"modes"_qs, modes}, {u"espaces"_qs, espaces}});
  }
  // One line covers the whole batch, and it comes before the first change, so a refusal leaves
  // every protocol untouched.
  Noter(Appel(u"AffecterModesDeLoginOuEspaces", {{u"affectations"_qs, affectations}}));
  // Every set of a protocol serves what the protocol is given.
  for (const TypeAffectationsProtocole& a : affectationsParam) {
    // Reads the slot directly rather than through Delegation, so a protocol without an object is
    // skipped instead of being created. If a protocol occurs twice, its last entry wins.
    const IPtr<TDelegationAuthentificationAS>& d = FDelegations[Rang(a.Protocole)];
    if (!d) continue;
    for (const IPtr<IParametresASDelegation>& p : d->Parametres) {
      auto* parametres = dynamic_cast<TParametresASDelegationAuthentification*>(p.get());
      parametres->ModesDeLogin = a.ModesDeLogin;
      parametres->Espaces = a.Espaces;
    }
  }
}

void TServiceGestionDelegationsEssai::SupprimerConfiguration(TypeDelegationAuthentification protocole,
                                                             const TGUID& idParametres) {
  Noter(Appel(u"SupprimerConfiguration",
              {{u"protocole"_qs, static_cast<int>(protocole)}, {u"id"_qs, idParametres.ToString()}}));
  // The lookup makes an unknown identifier raise, where removeAll alone would simply remove
  // nothing.
  const IPtr<IParametresASDelegation> p = Parametres(protocole, idParametres);
  // Only the set goes. The delegation object stays even when its list becomes empty, so GetInfos
  // can still send the protocol.
  Delegation(protocole).Parametres.removeAll(p);
}

// The text is the scenario's own and does not follow the sets created or modified meanwhile.
QString TServiceGestionDelegationsEssai::GetFederationMetadata() {
  Noter(Appel(u"GetFederationMetadata", {}));
  return FScenario.metadataFederation;
}

}  // namespace orvane::test
