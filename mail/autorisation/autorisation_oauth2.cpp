#include "mail/autorisation/autorisation_oauth2.h"

#include "foundation/base/format.h"
#include "foundation/crypto/algorithmes_crypto.h"
#include "foundation/crypto/empreintes.h"
#include "foundation/network/codage_url.h"
#include "foundation/network/requete_http.h"
#include "foundation/network/url_decomposee.h"
#include "foundation/systeme/traces.h"
#include "serialisation/xml/utilitaire_json.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace orvane {

namespace {

constexpr char kAttenteAutorisation[] = "\"authorization_pending\"";
constexpr char kRalentir[] = "\"slow_down\"";
// An "expires_in" or "interval" beyond this many seconds is no duration.
constexpr int64_t kDureeMaxSecondes = 10LL * 365 * 24 * 3600;

QByteArray EnJson(const TJSONObject& objet) { return QByteArray::fromStdString(objet.dump()); }

std::string Utf8(const QString& texte) { return texte.toStdString(); }

[[noreturn]] void LeverRejet(const QString& AStatut, const QString& ATexteStatut, const QByteArray& ACorps) {
  throw Exception(Format(SRejetDemandeJeton, {AStatut, ATexteStatut}) + u"\r\n"_qs + QString::fromUtf8(ACorps));
}

void VerifierStatutEtType(const QString& AStatut, const QString& ATexteStatut, const QString& ATypeMedia,
                          const QByteArray& ACorps) {
  if (AStatut != u"200"_qs) LeverRejet(AStatut, ATexteStatut, ACorps);
  if (!ATypeMedia.startsWith(QString::fromUtf16(kTypeMediaJson)))
    throw Exception(Format(STypeMediaInattendu, {ATypeMedia, QString::fromUtf16(kTypeMediaJson)}));
}

TJSONObject LireObjet(const QByteArray& ACorps) {
  const std::unique_ptr<TJSONObject> objet = TJSONUtilitaire::Parse(QString::fromUtf8(ACorps));
  if (!objet || !objet->is_object()) throw Exception(u"JSON incorrect"_qs);
  return *objet;
}

// The member of the name, else of the other name; null when neither.
const TJSONValue* Membre(const TJSONObject& AObjet, const char* ANom, const char* AAutreNom = nullptr) {
  auto it = AObjet.find(ANom);
  if (it == AObjet.end() && AAutreNom) it = AObjet.find(AAutreNom);
  return it == AObjet.end() ? nullptr : &*it;
}

QString Texte(const TJSONValue& AValeur) {
  if (AValeur.is_string()) return QString::fromStdString(AValeur.get_ref<const std::string&>());
  if (AValeur.is_number_integer() || AValeur.is_number_unsigned()) return QString::fromStdString(AValeur.dump());
  return {};
}

QString LireChaine(const TJSONObject& AObjet, const char* ANom, const char* AAutreNom = nullptr) {
  const TJSONValue* v = Membre(AObjet, ANom, AAutreNom);
  return v ? Texte(*v) : QString();
}

QString LireChaineObligatoire(const TJSONObject& AObjet, const char* ANom, const char* AAutreNom,
                              const QByteArray& ACorps) {
  const TJSONValue* v = Membre(AObjet, ANom, AAutreNom);
  if (!v) {
    throw Exception(Format(SParametreAbsentReponse, {QString::fromLatin1(ANom)}) + u"\r\n"_qs + CorpsMasque(ACorps));
  }
  return Texte(*v);
}

// Whole seconds of a duration member: a number or its decimal text.
int64_t Secondes(const QString& ATexte, const char* ANom) {
  bool ok = false;
  const qlonglong s = ATexte.toLongLong(&ok);
  if (!ok || s < 0 || s > kDureeMaxSecondes)
    throw Exception(
        Format(u"« %s » n'est pas une valeur entière correcte (%s)"_qs, {ATexte, QString::fromLatin1(ANom)}));
  return s;
}

}  // namespace

QString ParametreFormulaire(const QString& APrefixe, const QString& AValeur) {
  return AValeur.isEmpty() ? QString() : APrefixe + CoderUrlComposant(AValeur);
}

QString Base64Url(const QByteArray& AOctets) {
  return QString::fromLatin1(AOctets.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString ValeurAleatoire(int ANombreOctets) {
  QByteArray octets(ANombreOctets, '\0');
  GenererOctetsAleatoires(octets.data(), size_t(octets.size()));
  return Base64Url(octets);
}

QString DefiPkce(const QString& AVerificateur) {
  TypeEmpreinteSha256 e{};
  CalculerEmpreinteTexte(BCRYPT_SHA256_ALG_HANDLE, AVerificateur, e.data(), static_cast<int32_t>(e.size()));
  return Base64Url(QByteArray(reinterpret_cast<const char*>(e.data()), qsizetype(e.size())));
}

QString SelPasserelle(const QString& AConstante) {
  QString sel = AConstante;
  for (qsizetype i = 0; i < sel.size(); ++i) sel[i] = QChar(char16_t(sel[i].unicode() + (i + 1) % 5));
  return sel;
}

QString EmpreinteControlePasserelle(const QString& AUrl, const QString& AParamCallback, const QString& ASel) {
  TypeEmpreinteSha256 e{};
  CalculerEmpreinteTexte(BCRYPT_SHA256_ALG_HANDLE, AUrl + u'|' + AParamCallback + ASel, e.data(),
                         static_cast<int32_t>(e.size()));
  return QString::fromLatin1(
      QByteArray(reinterpret_cast<const char*>(e.data()), qsizetype(e.size())).toHex().toUpper());
}

bool AdresseOAuthAcceptee(const QString& AUrl) {
  TypeUrlDecomposee u;
  if (!u.TrySetUrlComplete(AUrl) || u.NomServeur.isEmpty()) return false;
  if (u.Https) return true;
  const QString hote = u.NomServeur.toLower();
  return hote == u"127.0.0.1"_qs || hote == u"::1"_qs || hote == u"[::1]"_qs || hote == u"localhost"_qs;
}

void VerifierAdresseOAuth(const QString& AUrl) {
  if (!AdresseOAuthAcceptee(AUrl)) throw Exception(Format(SAdresseOAuthRefusee, {AUrl}));
}

TypeDemandeCodeGrant PreparerCodeGrant(const TypeParametresOAuth2& AParametres, const QString& AEtat,
                                       const QString& AVerificateur, const QString& ASel) {
  TypeDemandeCodeGrant d;
  d.ParamCallback = u"state="_qs + AEtat;
  d.Verificateur = AParametres.AvecPkce ? AVerificateur : QString();
  const QString pkce = d.Verificateur.isEmpty()
                           ? QString()
                           : u"&code_challenge_method=S256&code_challenge="_qs + DefiPkce(d.Verificateur);
  d.UrlAutorisation =
      AParametres.PointTermAutorisation + (AParametres.PointTermAutorisation.contains(u'?') ? u"&"_qs : u"?"_qs) +
      u"response_type=code"_qs + ParametreFormulaire(u"&client_id="_qs, AParametres.IdClient.EnClair()) +
      ParametreFormulaire(u"&redirect_uri="_qs, AParametres.UrlPasserelle + u"/callback"_qs) +
      ParametreFormulaire(u"&scope="_qs, AParametres.Etendue) + u'&' + d.ParamCallback + pkce +
      ParametreFormulaire(u"&login_hint="_qs, AParametres.LoginHint);
  d.Controle = EmpreinteControlePasserelle(d.UrlAutorisation, d.ParamCallback, ASel);
  TJSONObject init = TJSONObject::object();
  init["urlredirect"] = Utf8(d.UrlAutorisation);
  init["paramcallback"] = Utf8(d.ParamCallback);
  init["control"] = Utf8(d.Controle);
  d.CorpsInit = EnJson(init);
  return d;
}

QByteArray CorpsSessionPasserelle(const QString& ASession, const QString& AControle) {
  TJSONObject corps = TJSONObject::object();
  corps["code"] = Utf8(ASession);
  corps["control"] = Utf8(AControle);
  return EnJson(corps);
}

QString ItemCodeAutorisation(const QByteArray& ACorps, const QString& AParamCallback) {
  const QStringList items = QString::fromUtf8(ACorps).split(u'&');
  const auto code =
      std::find_if(items.begin(), items.end(), [](const QString& i) { return i.startsWith(u"code="_qs); });
  if (code == items.end()) throw Exception(SCodeAutorisationAbsent.Charger());
  if (!items.contains(AParamCallback)) throw Exception(SEtatAutorisationIncorrect.Charger());
  return *code;
}

QByteArray CorpsJetonCodeGrant(const TypeParametresOAuth2& AParametres, const QString& AItemCode,
                               const QString& AVerificateur) {
  return (u"grant_type=authorization_code"_qs + ParametreFormulaire(u"&client_id="_qs, AParametres.IdClient.EnClair()) +
          ParametreFormulaire(u"&client_secret="_qs, AParametres.SecretClient.EnClair()) +
          ParametreFormulaire(u"&redirect_uri="_qs, AParametres.UrlPasserelle + u"/callback"_qs) + u'&' + AItemCode +
          (AVerificateur.isEmpty() ? QString() : u"&code_verifier="_qs + AVerificateur))
      .toUtf8();
}

QByteArray CorpsDemandePeripherique(const TypeParametresOAuth2& AParametres) {
  return (ParametreFormulaire(u"client_id="_qs, AParametres.IdClient.EnClair()) +
          ParametreFormulaire(u"&scope="_qs, AParametres.Etendue) +
          ParametreFormulaire(u"&login_hint="_qs, AParametres.LoginHint))
      .toUtf8();
}

QByteArray CorpsInterrogationPeripherique(const TypeParametresOAuth2& AParametres, const QString& ACodePeripherique) {
  return (ParametreFormulaire(u"client_id="_qs, AParametres.IdClient.EnClair()) +
          ParametreFormulaire(u"&client_secret="_qs, AParametres.SecretClient.EnClair()) + u"&device_code="_qs +
          CoderUrlComposant(ACodePeripherique) + u"&grant_type="_qs +
          CoderUrlComposant(u"urn:ietf:params:oauth:grant-type:device_code"_qs))
      .toUtf8();
}

QByteArray CorpsActualisation(const TypeParametresOAuth2& AParametres, const TypeMotDePasseChiffre& AJeton) {
  return (u"grant_type=refresh_token"_qs + ParametreFormulaire(u"&client_id="_qs, AParametres.IdClient.EnClair()) +
          ParametreFormulaire(u"&client_secret="_qs, AParametres.SecretClient.EnClair()) +
          ParametreFormulaire(u"&refresh_token="_qs, AJeton.EnClair()))
      .toUtf8();
}

TypeReponsePeripherique LireReponsePeripherique(const QString& AStatut, const QString& ATexteStatut,
                                                const QString& ATypeMedia, const QByteArray& ACorps) {
  VerifierStatutEtType(AStatut, ATexteStatut, ATypeMedia, ACorps);
  const TJSONObject objet = LireObjet(ACorps);
  TypeReponsePeripherique r;
  r.CodePeripherique = LireChaineObligatoire(objet, "device_code", nullptr, ACorps);
  r.CodeUtilisateur = LireChaineObligatoire(objet, "user_code", nullptr, ACorps);
  r.UrlVerification = LireChaineObligatoire(objet, "verification_uri", "verification_url", ACorps);
  r.UrlVerificationComplete = LireChaine(objet, "verification_uri_complete", "verification_url_complete");
  r.DureeVieMs = Secondes(LireChaineObligatoire(objet, "expires_in", nullptr, ACorps), "expires_in") * 1000;
  const TJSONValue* intervalle = Membre(objet, "interval");
  if (intervalle && intervalle->is_number_integer() && intervalle->get<int64_t>() > 0 &&
      intervalle->get<int64_t>() <= 3600)
    r.IntervalleMs = intervalle->get<int64_t>() * 1000;
  return r;
}

void InterpreterReponseJetons(const QString& AStatut, const QString& ATexteStatut, const QString& ATypeMedia,
                              const QByteArray& ACorps, bool AActualisationObligatoire, TypeJetonsOAuth& AJetons,
                              TCustomTraceur* ATraceur, TypeInstantCompteur maintenant) {
  VerifierStatutEtType(AStatut, ATexteStatut, ATypeMedia, ACorps);
  if (ATraceur) {
    ATraceur->TracerChaine(u"[TRecuperateurJetonsOAuth2ClientGraphique.InterpreterReponse]"_qs);
    ATraceur->TracerChaine(CorpsMasque(ACorps));
  }
  const TJSONObject objet = LireObjet(ACorps);
  TypeJetonsOAuth lus = AJetons;
  lus.JetonAcces = TypeMotDePasseChiffre::Create(LireChaineObligatoire(objet, "access_token", nullptr, ACorps));
  lus.ExpirationJetonAcces =
      maintenant + Secondes(LireChaineObligatoire(objet, "expires_in", nullptr, ACorps), "expires_in") * 1000;
  if (AActualisationObligatoire) {
    lus.JetonActualisation =
        TypeMotDePasseChiffre::Create(LireChaineObligatoire(objet, "refresh_token", nullptr, ACorps));
    lus.AvecJetons = true;
  } else if (const QString jeton = LireChaine(objet, "refresh_token"); !jeton.isEmpty()) {
    lus.JetonActualisation = TypeMotDePasseChiffre::Create(jeton);
  }
  AJetons = lus;
}

QString CorpsMasque(const QByteArray& ACorps) {
  static const QRegularExpression valeurs(
      uR"re(("(?:access_token|refresh_token|id_token|device_code)"\s*:\s*)"(?:[^"\\]|\\.)*")re"_qs);
  return QString::fromUtf8(ACorps).replace(valeurs, u"\\1\"****\""_qs);
}

TypeIssueInterrogation JugerInterrogation(const QString& AStatut, const QByteArray& ACorps) {
  if (AStatut == u"428"_qs || ACorps.contains(kAttenteAutorisation)) return TypeIssueInterrogation::EnAttente;
  if (ACorps.contains(kRalentir)) return TypeIssueInterrogation::Ralentir;
  return TypeIssueInterrogation::Terminee;
}

// ---- TInterrogationAutorisation

TInterrogationAutorisation::TInterrogationAutorisation(TClientHttp* AClient, IAttente* AAttente, const QString& AChemin,
                                                       bool AHttps, const QString& AEntetes, const QByteArray& ACorps,
                                                       int64_t AIntervalleMs, TCustomTraceur* ATraceur,
                                                       TypeInstantCompteur AEcheance, TSourceCompteur ASource)
    : FClient(AClient),
      FAttente(AAttente),
      FChemin(AChemin),
      FHttps(AHttps),
      FEntetes(AEntetes),
      FCorpsRequete(ACorps),
      FIntervalleMs(AIntervalleMs),
      FTraceur(ATraceur),
      FEcheance(AEcheance),
      FSource(std::move(ASource)) {}

TInterrogationAutorisation::~TInterrogationAutorisation() = default;

TInterrogationAutorisation::TypeEtat TInterrogationAutorisation::Interroger() {
  if (FRequete || FEtat != TypeEtat::EnCours) return FEtat;
  if (FEcheance != 0 && FSource() >= FEcheance) return FEtat = TypeEtat::Expiree;
  TRequeteHttp requete(FClient, FAttente.get(), u"POST"_qs, FChemin, FHttps, false, u"HTTP/1.1"_qs);
  requete.DefinirTailleMaxReponse(kTailleMaxReponseOAuth);
  FRequete = &requete;
  try {
    requete.Executer(FCorpsRequete, FEntetes, true);
    FRequete = nullptr;
  } catch (const Exception& e) {
    FRequete = nullptr;
    FErreur = e.Message();
    if (++FErreursSuccessives >= kErreursSuccessivesMax) FEtat = TypeEtat::EnEchec;
    return FEtat;
  }
  FErreursSuccessives = 0;
  FErreur.clear();
  FStatut = requete.LireEnteteReponse(WINHTTP_QUERY_STATUS_CODE);
  FTexteStatut = requete.LireEnteteReponse(WINHTTP_QUERY_STATUS_TEXT);
  FTypeMedia = requete.LireEnteteReponse(WINHTTP_QUERY_CONTENT_TYPE);
  FCorps = requete.FReponse;
  if (FTraceur) {
    FTraceur->TracerChaine(u"[TFicheLancementAuthNavigateur.tmPullTimer]"_qs);
    FTraceur->TracerChaine(FStatut + u", "_qs + FTypeMedia);
    FTraceur->TracerChaine(CorpsMasque(FCorps));
  }
  switch (JugerInterrogation(FStatut, FCorps)) {
    case TypeIssueInterrogation::EnAttente: break;
    case TypeIssueInterrogation::Ralentir: FIntervalleMs += kRalentissementMs; break;
    case TypeIssueInterrogation::Terminee: FEtat = TypeEtat::Repondu; break;
  }
  return FEtat;
}

void TInterrogationAutorisation::Interrompre() {
  if (FRequete) FRequete->Interrompre();
}

}  // namespace orvane
