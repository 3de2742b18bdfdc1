/*
 * Holds the behaviour of the CAS settings record: defaults, repair, building of the login and
 * ticket-validation addresses, and storage as XML. Constant tables indexed by enum value tie
 * together the element names, default texts and captions, so their order must follow the enums.
 * Initialiser fills a new record and DeserialiserDepuisXml a stored one; Corriger then brings
 * addresses, names and direct-login flags to the form the address builders expect. Reading does
 * not call Corriger, so the caller has to. ConfigStandard decides throughout whether the single
 * server address or the separate login and validation addresses are used.
 */
#include "delegation/param_auth_cas.h"

#include "delegation/param_auth_ws_fed.h"
#include "foundation/network/codage_url.h"
#include "serialisation/xml/utilitaires_xml.h"

namespace orvane {

namespace {

using E = TypeErreurCAS;

// Position i goes with NomsAttributs.at(i) and kNomsAttributsParDefaut[i]. These texts are element
// names in stored settings, so changing one makes existing values unreadable.
const std::array<QString, 7> kElementsNomsAttributs = {
    u"NomAttributLogin"_qs,         u"NomAttributCategories"_qs, u"NomAttributNom"_qs,      u"NomAttributPrenom"_qs,
    u"NomAttributDateNaissance"_qs, u"NomAttributCodePostal"_qs, u"NomAttributIdProduit"_qs};
// A reference to a shared table, not a copy: changing that table changes the elements written and
// read here too.
const std::array<QString, 8>& kElementsFiltres = kElementsFiltresGroupes;
// Read as a fallback for the administrative staff filter and not written by SerialiserDansXml.
const QString kFiltresPersonnels = u"FiltresPersonnels"_qs;
// Indexed by the enum's value when writing and searched by text when reading, so a new mode must
// take the same position in both.
const std::array<QString, 4> kModesPremiereConnexion = {u"ChercherParIdentite"_qs, u"ChercherParIdProduit"_qs,
                                                        u"DoubleAuth"_qs, u"RefuserAcces"_qs};
const std::array<QString, 2> kIntegrateurs = {u"Aucun"_qs, u"Kosmos"_qs};
// One text per kind of user, split at ";" by Initialiser: the entry at index 6 becomes three
// accepted values.
const std::array<const char16_t*, 8> kFiltresParDefaut = {
    u"", u"National_3", u"National_1", u"National_2", u"", u"National_7", u"National_4;National_5;National_6", u""};
const QString kErreursAEnvoyer = u"ErreursAEnvoyer"_qs;
const QString kTypeErreurCAS = u"TypeErreurCAS"_qs;

// Keeps pointers to the resources and not their texts, so a default name is loaded when it is
// asked for and not at program start.
const TexteRessource* const kNomsAttributsParDefaut[] = {
    &SAttributCasLogin,         &SAttributCasCategories, &SAttributCasNom,      &SAttributCasPrenom,
    &SAttributCasDateNaissance, &SAttributCasCodePostal, &SAttributCasIdProduit};

QString NomAttributParDefaut(size_t i) { return kNomsAttributsParDefaut[i]->Charger(); }

// The index of the text among the texts, 0 when none (exact comparison).
template <size_t N>
size_t IndiceTexte(const std::array<QString, N>& textes, const QString& texte) {
  for (size_t i = 0; i < N; ++i)
    if (textes[i] == texte) return i;
  // Callers cast this index to an enum, so a missing or unknown text reads as the enum's first
  // value instead of failing.
  return 0;
}

void RetirerBarreFinale(QString& url) {
  if (url.endsWith(u'/')) url.chop(1);
}

// fin is what an address is recognised by at its end; requete is what replaces it, up to the point
// where the encoded service address follows.
struct MethodeValidation {
  QString fin;
  QString requete;
};
// Each requete repeats its fin, because the ending is cut from the address before requete is
// appended. The SAML method names its parameter TARGET, the two others service.
const MethodeValidation kMethodesValidation[] = {
    {u"/samlValidate"_qs, u"/samlValidate?TARGET="_qs},
    {u"/serviceValidate"_qs, u"/serviceValidate?service="_qs},
    {u"/proxyValidate"_qs, u"/proxyValidate?service="_qs},
};

}  // namespace

QString ConcatenerValeurs(const QStringList& valeurs) { return valeurs.join(u';'); }

// Uses the WS-Fed filter's parser, so both delegations split a text alike. Joining the result
// again need not give the same text: "b;a;b" comes back as "a;b".
QStringList DecouperValeurs(const QString& texte) { return TypeFiltreValeursAttributWsFed::DepuisTexte(texte).Valeurs; }

QString LibelleProfilUtilisateurCas(TypeProfilUtilisateurCas profil) {
  // The order must follow TypeProfilUtilisateurCas; a value beyond the table gives an empty
  // caption.
  static const TexteRessource* const libelles[] = {&SProfilCasInconnu,
                                                   &SProfilCasProfesseurs,
                                                   &SProfilCasEleves,
                                                   &SProfilCasParents,
                                                   &SProfilCasMaitresDeStage,
                                                   &SProfilCasInspecteurs,
                                                   &SProfilCasPersonnelsAdministratifs,
                                                   &SProfilCasPersonnelsTechniques};
  const auto i = static_cast<size_t>(profil);
  return i < std::size(libelles) ? libelles[i]->Charger() : QString();
}

TypeListeErreursCAS ErreursCasParDefaut() {
  TypeListeErreursCAS erreurs;
  // Both loops run over consecutive enum values, bounds included, so a failure inserted between
  // either pair of bounds joins the defaults by itself.
  for (int e = static_cast<int>(E::eCAS_AucunTrouve_IdCAS_sansSAML);
       e <= static_cast<int>(E::eCAS_AucunTrouve_AccesRefuse); ++e)
    erreurs.Inclure(static_cast<E>(e));
  for (int e = static_cast<int>(E::eCAS_Plusieurs_IdCAS); e <= static_cast<int>(E::eCAS_Plusieurs_IdBrelcam); ++e)
    erreurs.Inclure(static_cast<E>(e));
  return erreurs;
}

void TypeParamAuthCas::Initialiser() {
  *this = TypeParamAuthCas();
  // The reset leaves both direct-login flags false, and Corriger wants at least one set; setting
  // this one means fresh defaults need no repair.
  DirectToutLeTemps = true;
  ConfigStandard = true;
  for (size_t i = 0; i < NomsAttributs.size(); ++i) NomsAttributs.at(i) = NomAttributParDefaut(i);
  for (size_t i = 0; i < FiltresCategories.size(); ++i)
    FiltresCategories.at(i).Valeurs = DecouperValeurs(QString::fromUtf16(kFiltresParDefaut.at(i)));
  ErreursAEnvoyer = ErreursCasParDefaut();
}

bool TypeParamAuthCas::Corriger() {
  // The builders append texts that start with "/", so a final slash would be doubled. On the
  // validation address it would also hide the method: "/cas/serviceValidate/" does not end with
  // "/serviceValidate". These trims do not count in the result.
  RetirerBarreFinale(UrlServeurCas);
  RetirerBarreFinale(UrlValidationCas);
  RetirerBarreFinale(UrlLoginCas);
  bool corrige = false;
  for (size_t i = 0; i < NomsAttributs.size(); ++i) {
    if (!NomsAttributs.at(i).isEmpty()) continue;
    NomsAttributs.at(i) = NomAttributParDefaut(i);
    corrige = true;
  }
  // Only the case where both flags are false is repaired; when both are true they are left alone.
  if (!DirectToutLeTemps && !DirectPasDeReponse) {
    DirectToutLeTemps = true;
    corrige = true;
  }
  return corrige;
}

bool TypeParamAuthCas::UrlCasEstRenseignee() const {
  if (ConfigStandard) return !UrlServeurCas.isEmpty();
  // An address holding just "/login" or "/samlValidate" is a method without a server, so it counts
  // as not filled in.
  return !UrlLoginCas.isEmpty() && UrlLoginCas != u"/login"_qs && !UrlValidationCas.isEmpty() &&
         UrlValidationCas != u"/samlValidate"_qs;
}

QString TypeParamAuthCas::GetUrlAuthServeurCas(const QString& urlPubliqueNET, const QString& paramUrl) const {
  // The joined address is encoded as a whole, so a "?" or "&" inside it stays part of the service
  // parameter.
  const QString service = CoderUrlParametre(CombinerUrl(urlPubliqueNET, paramUrl));
  if (ConfigStandard) return UrlServeurCas.isEmpty() ? QString() : UrlServeurCas + u"/login?service="_qs + service;
  // Unlike the standard case, no "/login" is added: UrlLoginCas must already be the complete login
  // address.
  return UrlLoginCas.isEmpty() ? QString() : UrlLoginCas + u"?service="_qs + service;
}

QString TypeParamAuthCas::GetUrlValidationCasSansMethode(QString& reqValidation) const {
  // Cleared first so that a value left by the caller cannot pass for a method when none is found.
  reqValidation.clear();
  for (const MethodeValidation& m : kMethodesValidation) {
    if (!UrlValidationCas.endsWith(m.fin, Qt::CaseInsensitive)) continue;
    reqValidation = m.requete;
    // The match ignores case but the query start has the table's spelling: "/cas/SERVICEVALIDATE"
    // returns "/cas" and sets "/serviceValidate?service=".
    return UrlValidationCas.chopped(m.fin.size());
  }
  return UrlValidationCas;
}

QString TypeParamAuthCas::GetUrlValidServeurCas(const QString& urlPubliqueNET, const QString& paramUrl,
                                                const QString& reqValidation, const QString& ticketCas) const {
  const QString service = CoderUrlParametre(CombinerUrl(urlPubliqueNET, paramUrl));
  QString url;
  if (ConfigStandard) {
    // reqValidation is appended as it stands, so it must bring its own leading "/" and end with
    // the parameter name and "=", as the texts in kMethodesValidation do.
    if (!UrlServeurCas.isEmpty()) url = UrlServeurCas + reqValidation + service;
  } else if (!UrlValidationCas.isEmpty()) {
    QString methode;
    const QString base = GetUrlValidationCasSansMethode(methode);
    // With "/cas/proxyValidate" configured, the proxy method is used whatever reqValidation says.
    // With "/cas" alone, reqValidation is used, and if that is empty too, the encoded service
    // follows the base directly.
    url = base + (!methode.isEmpty() || reqValidation.isEmpty() ? methode : reqValidation) + service;
  }
  // The ticket is one parameter value: encoded, it cannot add parameters.
  if (!ticketCas.isEmpty() && !url.isEmpty()) url += u"&ticket="_qs + CoderUrlParametre(ticketCas);
  return url;
}

void TypeParamAuthCas::SerialiserDansXml(const TNoeudDom& noeud) const {
  // The version is written but DeserialiserDepuisXml does not read it, so changing it does not
  // alter how settings are loaded.
  TXMLUtils::AjouterNoeudInt(noeud, u"Version"_qs, 1);
  TXMLUtils::AjouterNoeudCard(noeud, u"IDModeleConfig"_qs, IDModeleConfig);
  TXMLUtils::AjouterNoeudBool(noeud, u"ModelePersonnalisee"_qs, ModelePersonnalisee);
  TXMLUtils::AjouterNoeudBool(noeud, u"LoginDirect"_qs, LoginDirect);
  TXMLUtils::AjouterNoeudBool(noeud, u"AccesInviteSansCAS"_qs, AccesInviteSansCAS);
  // The element names of the two direct-login flags differ from the field names; the reading side
  // uses the same texts and both must change together.
  TXMLUtils::AjouterNoeudBool(noeud, u"LoginDirectToutLeTemps"_qs, DirectToutLeTemps);
  TXMLUtils::AjouterNoeudBool(noeud, u"LoginDirectPasDeReponse"_qs, DirectPasDeReponse);
  TXMLUtils::AjouterNoeudBool(noeud, u"ConfigStandard"_qs, ConfigStandard);
  TXMLUtils::AjouterNoeudTexte(noeud, u"UrlServeurCas"_qs, UrlServeurCas);
  TXMLUtils::AjouterNoeudTexte(noeud, u"UrlLoginCas"_qs, UrlLoginCas);
  TXMLUtils::AjouterNoeudTexte(noeud, u"UrlValidationCas"_qs, UrlValidationCas);
  TXMLUtils::AjouterNoeudTexte(noeud, u"ModePremiereConnexion"_qs,
                               kModesPremiereConnexion.at(static_cast<size_t>(ModePremiereConnexion)));
  TXMLUtils::AjouterNoeudBool(noeud, u"UtiliserAttributLogin"_qs, UtiliserAttributLogin);
  for (size_t i = 0; i < NomsAttributs.size(); ++i)
    TXMLUtils::AjouterNoeudTexte(noeud, kElementsNomsAttributs.at(i), NomsAttributs.at(i));
  TXMLUtils::AjouterNoeudTexte(noeud, u"IdentifiantIntegrateur"_qs,
                               kIntegrateurs.at(static_cast<size_t>(IdentifiantIntegrateur)));
  for (size_t i = 0; i < FiltresCategories.size(); ++i) {
    // The filter's element is added even without values; when read back, an empty element and a
    // missing one both give an empty list.
    const TNoeudDom filtre = TXMLUtils::AjouterNoeudFils(noeud, kElementsFiltres.at(i));
    for (const QString& valeur : FiltresCategories.at(i).Valeurs)
      TXMLUtils::AjouterNoeudTexte(filtre, u"Valeur"_qs, valeur);
  }
  TXMLUtils::AjouterNoeudBool(noeud, u"ActiverEMail"_qs, ActiverEMail);
  TXMLUtils::AjouterNoeudTexte(noeud, u"AdresseEMail"_qs, AdresseEMail);
  // Added even when no failure is selected, because the reader takes its absence as a request for
  // the default set.
  const TNoeudDom erreurs = TXMLUtils::AjouterNoeudFils(noeud, kErreursAEnvoyer);
  const TInfosType* infos = InfosTypeDe<TypeErreurCAS>();
  // Failures are stored by name and not by number: reordering the enum keeps old settings
  // readable, renaming a value does not.
  for (int64_t e = infos->plusBasse; e <= infos->plusHaute; ++e)
    if (ErreursAEnvoyer.Contient(static_cast<E>(e)))
      TXMLUtils::AjouterNoeudTexte(erreurs, kTypeErreurCAS, infos->NomValeur(e));
}

void TypeParamAuthCas::DeserialiserDepuisXml(const TNoeudDom& noeud, QStringList* journal) {
  IDModeleConfig = TXMLUtils::ValeurCardinal(noeud, u"IDModeleConfig"_qs, 0);
  ModelePersonnalisee = TXMLUtils::ValeurBool(noeud, u"ModelePersonnalisee"_qs, false);
  LoginDirect = TXMLUtils::ValeurBool(noeud, u"LoginDirect"_qs, false);
  AccesInviteSansCAS = TXMLUtils::ValeurBool(noeud, u"AccesInviteSansCAS"_qs, false);
  // Both flags read as false when their elements are missing, a combination that Corriger turns
  // into direct login every time.
  DirectToutLeTemps = TXMLUtils::ValeurBool(noeud, u"LoginDirectToutLeTemps"_qs, false);
  DirectPasDeReponse = TXMLUtils::ValeurBool(noeud, u"LoginDirectPasDeReponse"_qs, false);
  ConfigStandard = TXMLUtils::ValeurBool(noeud, u"ConfigStandard"_qs, true);
  UrlServeurCas = TXMLUtils::ValeurTexte(noeud, u"UrlServeurCas"_qs, QString());
  UrlLoginCas = TXMLUtils::ValeurTexte(noeud, u"UrlLoginCas"_qs, QString());
  UrlValidationCas = TXMLUtils::ValeurTexte(noeud, u"UrlValidationCas"_qs, QString());
  // A missing element gives an empty text, which matches no mode and so reads as the first one.
  ModePremiereConnexion = static_cast<TypeModePremiereConnexionCas>(
      IndiceTexte(kModesPremiereConnexion, TXMLUtils::ValeurTexte(noeud, u"ModePremiereConnexion"_qs, QString())));
  UtiliserAttributLogin = TXMLUtils::ValeurBool(noeud, u"UtiliserAttributLogin"_qs, false);
  for (size_t i = 0; i < NomsAttributs.size(); ++i)
    NomsAttributs.at(i) = TXMLUtils::ValeurTexte(noeud, kElementsNomsAttributs.at(i), NomAttributParDefaut(i));
  IdentifiantIntegrateur = static_cast<TypeDestExportCasIdProduit>(
      IndiceTexte(kIntegrateurs, TXMLUtils::ValeurTexte(noeud, u"IdentifiantIntegrateur"_qs, QString())));
  // Collects the texts of the Valeur children of one element. They are kept in document order,
  // without the sorting, trimming or removal of duplicates that DecouperValeurs does.
  const auto valeurs = [&](const QString& element) {
    QStringList v;
    for (const TNoeudDom& texte : SelectionnerNoeuds(noeud, element + u"/Valeur/text ()"_qs))
      v.append(texte.nodeValue());
    return v;
  };
  for (size_t i = 0; i < FiltresCategories.size(); ++i)
    FiltresCategories.at(i).Valeurs = valeurs(kElementsFiltres.at(i));
  QStringList& administratifs = FiltresCategories[TypeProfilUtilisateurCas::pucPersonnelsAdministratifs].Valeurs;
  // Settings that hold these values under kFiltresPersonnels still load; the element of the filter
  // itself wins as soon as it has one value.
  if (administratifs.isEmpty()) administratifs = valeurs(kFiltresPersonnels);
  ActiverEMail = TXMLUtils::ValeurBool(noeud, u"ActiverEMail"_qs, false);
  AdresseEMail = TXMLUtils::ValeurTexte(noeud, u"AdresseEMail"_qs, QString());
  // Present but empty: the administrator's "report nothing".
  if (!NoeudExiste(noeud, kErreursAEnvoyer)) {
    ErreursAEnvoyer = ErreursCasParDefaut();
    // This leaves the method early, so a field read after this point would be skipped whenever the
    // element is missing. New reads belong above the test.
    return;
  }
  // Emptied first because the loop only adds: failures already in the record would otherwise
  // survive the reading.
  ErreursAEnvoyer = TypeListeErreursCAS();
  const TInfosType* infos = InfosTypeDe<TypeErreurCAS>();
  for (const TNoeudDom& texte : SelectionnerNoeuds(noeud, kErreursAEnvoyer + u'/' + kTypeErreurCAS + u"/text ()"_qs)) {
    int64_t valeur = 0;
    // A name that matches no failure does not stop the reading: the remaining names are still
    // handled, and without a journal it is dropped silently.
    if (infos->ValeurDeNom(texte.nodeValue(), valeur)) {
      ErreursAEnvoyer.Inclure(static_cast<E>(valeur));
    } else if (journal) {
      journal->append(SErreurDeserialisationErreurCas.Charger() + texte.nodeValue());
    }
  }
}

}  // namespace orvane
