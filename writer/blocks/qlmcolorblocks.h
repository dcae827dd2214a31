// Three small kinds of the ASCII form: the colour block ("*COLORS", type 2: a list of colours,
// optionally with IDs), the material block ("*MATERIALS", type 3: one material) and the
// description block ("*DESCRIPTION", type 4: free text between "%BEGIN" and "%END", named by
// element and geometry blocks). They come into being by reading a file; WriteBlock writes a
// block that was read. A binary file has no form of them: there they are refused.
#pragma once

#include "writer/blocks/qlmblock.h"
#include "writer/foundation/qlcolor.h"

class QLMColorBlock : public QLMBlock {
 public:
  QLMColorBlock(QLMParser* pParser, int iBlockID);
  ~QLMColorBlock() override;

  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  int GetNumItems() override { return m_iNumColors; }
  void ClearData() override;

  bool GetWithIDs() const { return m_bWithIDs; }
  // Whether the file's values run from 0 to 255; the colours held always run from 0 to 1.
  bool GetByteColors() const { return m_bByteColors; }
  int GetNumColors() const { return m_iNumColors; }
  // The colours read (null until then), and their IDs (null without "%WITH_ID").
  const QLColor* GetColors() const { return m_pColors; }
  const QLint* GetIDs() const { return m_piIDs; }

 private:
  void FreeColors();

  bool m_bWithIDs;
  bool m_bByteColors;
  QLColor* m_pColors;
  QLint* m_piIDs;
  int m_iNumColors;
};

class QLMMaterialBlock : public QLMBlock {
 public:
  QLMMaterialBlock(QLMParser* pParser, int iBlockID);
  ~QLMMaterialBlock() override;

  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  int GetNumItems() override { return 1; }
  void ClearData() override { m_bRead = false; }

  const QLColor& GetAmbient() const { return m_ambient; }
  const QLColor& GetDiffuse() const { return m_diffuse; }
  const QLColor& GetSpecular() const { return m_specular; }
  const QLColor& GetEmissive() const { return m_emissive; }
  float GetShininess() const { return m_fShininess; }
  float GetAlpha() const { return m_fAlpha; }

 private:
  QLColor m_ambient;
  QLColor m_diffuse;
  QLColor m_specular;
  QLColor m_emissive;
  float m_fShininess;
  float m_fAlpha;
};

class QLMDescriptionBlock : public QLMBlock {
 public:
  QLMDescriptionBlock(QLMParser* pParser, int iBlockID);
  ~QLMDescriptionBlock() override;

  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override;
  // The number of lines of the text (a final line end not counted; 0 for no text).
  int GetNumItems() override;
  void ClearData() override { m_bRead = false; }

  // The lines between "%BEGIN" and "%END", each with its line end.
  const QLString& GetText() const { return m_sText; }

 private:
  QLString m_sText;
};
