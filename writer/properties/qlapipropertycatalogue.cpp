// The viewer-property catalogue: every property the writer knows, with its constant name, the
// text of its default value and its documentation (HTML), in registration order, which follows
// the class table (QLGetClassDocs); the registry registers them at library load.
#include "writer/properties/qlapiproperties.h"

namespace {

const QLPropertyCatalogueEntry kCatalogue[] = {
    {1001, "QL_PS_VS_VIEW_TITLE", "",
     "The name of the view. Can be shown in the 3D view and in the info box."},
    {1002, "QL_PB_VS_SHOW_TITLE", "QL_TRUE",
     "Show title (QL_TRUE) or not (QL_FALSE)."},
    {1009, "QL_PB_VS_SHOW_DESCRIPTION", "QL_TRUE",
     "Show description (QL_TRUE) or not (QL_FALSE)."},
    {1003, "QL_PB_VS_PERSPECTIVE_PROJECTION", "QL_TRUE",
     "Perspective (QL_TRUE) or parallel (QL_FALSE) projection."},
    {1004, "QL_PB_VS_AUTO_CLIP", "QL_TRUE",
     "Auto clip (QL_TRUE) or not (QL_FALSE)."},
    {1005, "QL_PF_VS_CLIP_FRONT", "0.0",
     "Clip front (float)."},
    {1006, "QL_PF_VS_CLIP_BACK", "0.0",
     "Clip back (float)."},
    {1008, "QL_PV_VS_MODEL_SCALE_FACTORS", "<1,1,1>",
     "The model scale factors as a vector (x, y, z)."},
    {1010, "QL_PB_VS_SHOW_LEGEND", "QL_TRUE",
     "Show legend (QL_TRUE) or not (QL_FALSE)."},
    {1011, "QL_PB_VS_SHOW_ROTATION_POINT", "QL_TRUE",
     "Show rotation point (QL_TRUE) or not (QL_FALSE)."},
    {1012, "QL_PB_VS_SHOW_STATE_INFO", "QL_TRUE",
     "Show state info (QL_TRUE) or not (QL_FALSE)."},
    {1007, "QL_PI_VS_STATE_INFO_TYPE", "4 (ALL)",
     "Type of state info to show. Legal values:<br>0: NONE, 1: AUTO, 2: REFERENCEVALUE, 3: TEXT, 4: ALL"},
    {1013, "QL_PI_VS_MOVE_AS_MODE", "0",
     "Move as mode. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {1014, "QL_PB_VS_VIEW_FRUSTUM_CULLING", "QL_TRUE",
     "View frustum culling: on (QL_TRUE) or off (QL_FALSE)."},
    {1015, "QL_PB_VS_DISTANCE_CULLING", "QL_TRUE",
     "Distance culling: on (QL_TRUE) or off (QL_FALSE)."},
    {1016, "QL_PB_VS_PART_PIXEL_SIZE_CULLING", "QL_TRUE",
     "Part pixel size culling: on (QL_TRUE) or off (QL_FALSE)."},
    {1017, "QL_PB_VS_USE_PART_LOD", "QL_TRUE",
     "Use part level of detail (QL_TRUE) or not (QL_FALSE)."},
    {1018, "QL_PS_VS_VIEW_DESCRIPTION", "",
     "The view description (text)."},
    {1019, "QL_PB_VS_SHOW_FRAME_NUMBER", "QL_TRUE",
     "Show frame number (QL_TRUE) or not (QL_FALSE)."},
    {1020, "QL_PB_VS_IB_SHOW", "QL_TRUE",
     "Infobox: Show the infobox"},
    {1021, "QL_PB_VS_IB_SHOW_APP_NAME", "QL_FALSE",
     "Infobox: Show app name (QL_TRUE) or not (QL_FALSE)."},
    {1022, "QL_PB_VS_IB_SHOW_VIEW_TITLE", "QL_FALSE",
     "Infobox: Show view title (QL_TRUE) or not (QL_FALSE)."},
    {1023, "QL_PB_VS_IB_SHOW_MODEL_NAMES", "QL_FALSE",
     "Infobox: Show model names (QL_TRUE) or not (QL_FALSE)."},
    {1024, "QL_PB_VS_IB_SHOW_CUSTOM_1", "QL_FALSE",
     "Infobox: Show custom 1 (QL_TRUE) or not (QL_FALSE)."},
    {1025, "QL_PB_VS_IB_SHOW_CUSTOM_2", "QL_FALSE",
     "Infobox: Show custom 2 (QL_TRUE) or not (QL_FALSE)."},
    {1026, "QL_PB_VS_IB_SHOW_RESULT_NAMES", "QL_FALSE",
     "Infobox: Show result names (QL_TRUE) or not (QL_FALSE)."},
    {1027, "QL_PB_VS_IB_SHOW_RESULT_INFO", "QL_FALSE",
     "Infobox: Show result info (QL_TRUE) or not (QL_FALSE)."},
    {1028, "QL_PB_VS_IB_TRANSPARENT", "QL_FALSE",
     "Infobox: Transparent: on (QL_TRUE) or off (QL_FALSE)."},
    {1029, "QL_PI_VS_IB_WIDTH", "1",
     "Infobox: Width (integer)."},
    {1030, "QL_PB_VS_IB_AUTO_WIDTH", "QL_FALSE",
     "Infobox: Auto width (QL_TRUE) or not (QL_FALSE)."},
    {1033, "QL_PS_VS_IB_CUSTOM_1", "",
     "Infobox: The custom 1 (text)."},
    {1034, "QL_PS_VS_IB_CUSTOM_2", "",
     "Infobox: The custom 2 (text)."},
    {1035, "QL_PB_VS_IB_USER_MODE", "QL_FALSE",
     "Infobox: User mode: on (QL_TRUE) or off (QL_FALSE)."},
    {1036, "QL_PB_VS_IB_USER_MODE_D_AND_T", "QL_FALSE",
     "Infobox: User mode D and T: on (QL_TRUE) or off (QL_FALSE)."},
    {1037, "QL_PB_VS_IB_SHOW_IDS", "QL_FALSE",
     "Infobox: Show IDs (QL_TRUE) or not (QL_FALSE)."},
    {1038, "QL_PB_VS_IB_SHOW_DATABASE_NAME", "QL_FALSE",
     "Infobox: Show database name (QL_TRUE) or not (QL_FALSE)."},
    {1039, "QL_PB_VS_IB_SHOW_ANALYSIS_TITLE", "QL_FALSE",
     "Infobox: Show analysis title (QL_TRUE) or not (QL_FALSE)."},
    {1040, "QL_PB_VS_RS_DITHERING", "QL_TRUE",
     "Render settings: Dithering: on (QL_TRUE) or off (QL_FALSE)."},
    {1041, "QL_PB_VS_RS_USE_ZBUFFER", "QL_FALSE",
     "Render settings: Use z-buffer (QL_TRUE) or not (QL_FALSE)."},
    {1043, "QL_PB_VS_RS_POLYGON_OFFSET", "QL_FALSE",
     "Render settings: Polygon offset: on (QL_TRUE) or off (QL_FALSE)."},
    {1046, "QL_PB_VS_RS_DRAW_LINES_OAAT", "QL_FALSE",
     "Render settings: Draw lines one at a time (QL_TRUE) or not (QL_FALSE)."},
    {1048, "QL_PB_VS_RS_FAST_TRANSPARENT", "QL_FALSE",
     "Render settings: Fast transparent: on (QL_TRUE) or off (QL_FALSE)."},
    {1049, "QL_PB_VS_RS_BYTE_NORMALS", "QL_FALSE",
     "Render settings: Byte normals: on (QL_TRUE) or off (QL_FALSE)."},
    {1050, "QL_PB_VS_RS_AUTO_DETECT_RENDERER", "QL_FALSE",
     "Render settings: Auto detect renderer (QL_TRUE) or not (QL_FALSE)."},
    {1060, "QL_PB_VS_DS_SMOOTH_LINES", "QL_FALSE",
     "Drawing settings: Smooth lines (QL_TRUE) or not (QL_FALSE)."},
    {1061, "QL_PB_VS_DS_SMOOTH_POINTS", "QL_FALSE",
     "Drawing settings: Smooth points (QL_TRUE) or not (QL_FALSE)."},
    {1062, "QL_PF_VS_DS_MESH_FACTOR", "1.0",
     "Drawing settings: Mesh factor (float)."},
    {1063, "QL_PF_VS_DS_VEC_AND_LABEL_LIFT_F", "1.0",
     "Drawing settings: Vector and label lift factor (float)."},
    {1067, "QL_PF_VS_DS_VISUAL_PRIORITY_F", "1.0",
     "Drawing settings: Visual priority factor (float)."},
    {1064, "QL_PC_VS_DS_MESH_COLOR", "LIGHTGRAY",
     "Drawing settings: The mesh color (byte color, red, green, blue <0..255>)."},
    {1065, "QL_PC_VS_DS_OUTLINE_MESH_COLOR", "LIGHTGRAY",
     "Drawing settings: The outline mesh color (byte color, red, green, blue <0..255>)."},
    {1066, "QL_PC_VS_DS_TEXT_COLOR", "WHITE",
     "Drawing settings: The text color (byte color, red, green, blue <0..255>)."},
    {1068, "QL_PB_VS_DS_HIDDEN_LINE_OBSCURE", "QL_FALSE",
     "Drawing settings: Hidden line obscure: on (QL_TRUE) or off (QL_FALSE)."},
    {1080, "QL_PB_VS_AX_SHOW_FIXED", "QL_FALSE",
     "Axis cross: Show fixed (QL_TRUE) or not (QL_FALSE)."},
    {1081, "QL_PB_VS_AX_SHOW_ORIGIN", "QL_FALSE",
     "Axis cross: Show origin (QL_TRUE) or not (QL_FALSE)."},
    {1102, "QL_PB_VS_AX_FIXED_DRAW_3D", "QL_FALSE",
     "Axis cross: Fixed draw 3d: on (QL_TRUE) or off (QL_FALSE)."},
    {1103, "QL_PB_VS_AX_ORIGIN_DRAW_3D", "QL_FALSE",
     "Axis cross: Origin draw 3d: on (QL_TRUE) or off (QL_FALSE)."},
    {1104, "QL_PF_VS_AX_FIXED3D_CYL_REL_RAD", "0.0",
     "Axis cross: Fixed 3D cylinder relative radius (float)."},
    {1105, "QL_PF_VS_AX_FIXED3D_CONE_REL_RAD", "0.0",
     "Axis cross: Fixed 3D cone relative radius (float)."},
    {1106, "QL_PF_VS_AX_FIXED3D_HEAD_REL_LEN", "0.0",
     "Axis cross: Fixed 3D head relative length (float)."},
    {1107, "QL_PF_VS_AX_ORIGIN3D_CYL_REL_RAD", "0.0",
     "Axis cross: Origin 3D cylinder relative radius (float)."},
    {1108, "QL_PF_VS_AX_ORIGIN3D_CONE_REL_RAD", "0.0",
     "Axis cross: Origin 3D cone relative radius (float)."},
    {1109, "QL_PF_VS_AX_ORIGIN3D_HEAD_REL_LEN", "0.0",
     "Axis cross: Origin 3D head relative length (float)."},
    {1082, "QL_PI_VS_AX_FIXED_ANCHOR", "0",
     "Axis cross: Fixed anchor. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {1083, "QL_PI_VS_AX_FIXED_ANCHOR_OFFSET_X", "0",
     "Axis cross: Fixed anchor offset X (integer)."},
    {1084, "QL_PI_VS_AX_FIXED_ANCHOR_OFFSET_Y", "0",
     "Axis cross: Fixed anchor offset Y (integer)."},
    {1085, "QL_PI_VS_AX_FIXED_ANCHOR_SIZE_X", "1",
     "Axis cross: Fixed anchor size X (integer)."},
    {1086, "QL_PI_VS_AX_FIXED_ANCHOR_SIZE_Y", "1",
     "Axis cross: Fixed anchor size Y (integer)."},
    {1087, "QL_PB_VS_AX_DIM_INWARD_AXIS", "QL_FALSE",
     "Axis cross: Dim inward axis: on (QL_TRUE) or off (QL_FALSE)."},
    {1088, "QL_PV_VS_AX_ORIGIN", "QL_UNDEFINED_VECTOR",
     "Axis cross: The origin as a vector (x, y, z)."},
    {1089, "QL_PF_VS_AX_ORIGIN_AXIS_SIZE", "0.0",
     "Axis cross: Origin axis size (float)."},
    {1090, "QL_PB_VS_AX_WITH_ORIGIN_SPHERE", "QL_FALSE",
     "Axis cross: With origin sphere: on (QL_TRUE) or off (QL_FALSE)."},
    {1110, "QL_PI_VS_AX_ORIGIN_MAX_TICKS", "0",
     "Axis cross: Origin maximum ticks (integer)."},
    {1091, "QL_PV_VS_AX_X_AXIS", "<1,0,0>",
     "Axis cross: The X axis as a vector (x, y, z)."},
    {1092, "QL_PV_VS_AX_Y_AXIS", "<0,1,0>",
     "Axis cross: The Y axis as a vector (x, y, z)."},
    {1093, "QL_PV_VS_AX_Z_AXIS", "<0,0,1>",
     "Axis cross: The Z axis as a vector (x, y, z)."},
    {1094, "QL_PS_VS_AX_X_AXIS_NAME", "",
     "Axis cross: The X axis name (text)."},
    {1095, "QL_PS_VS_AX_Y_AXIS_NAME", "",
     "Axis cross: The Y axis name (text)."},
    {1096, "QL_PS_VS_AX_Z_AXIS_NAME", "",
     "Axis cross: The Z axis name (text)."},
    {1098, "QL_PC_VS_AX_X_AXIS_COLOR", "<255,75,75>",
     "Axis cross: The X axis color (byte color, red, green, blue <0..255>)."},
    {1099, "QL_PC_VS_AX_Y_AXIS_COLOR", "<75,255,75>",
     "Axis cross: The Y axis color (byte color, red, green, blue <0..255>)."},
    {1100, "QL_PC_VS_AX_Z_AXIS_COLOR", "<75,75,255>",
     "Axis cross: The Z axis color (byte color, red, green, blue <0..255>)."},
    {1101, "QL_PF_VS_AX_AXIS_ARROW_SIZE", "0.0",
     "Axis cross: Axis arrow size (float)."},
    {1301, "QL_PB_VS_FG_ENABLE_FOG", "QL_FALSE",
     "Fog: Enable fog (QL_TRUE) or not (QL_FALSE)."},
    {1302, "QL_PI_VS_FG_FOG_MODE", "0",
     "Fog: Fog mode. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {1303, "QL_PF_VS_FG_LIN_FOG_START", "0.0",
     "Fog: Linear fog start (float)."},
    {1304, "QL_PF_VS_FG_LIN_FOG_RANGE", "0.0",
     "Fog: Linear fog range (float)."},
    {1305, "QL_PB_VS_FG_LIN_FOG_EXTENDS", "QL_FALSE",
     "Fog: Linear fog extends: on (QL_TRUE) or off (QL_FALSE)."},
    {1306, "QL_PF_VS_FG_EXP_FOG_DENSITY", "0.0",
     "Fog: Exponential fog density (float)."},
    {1307, "QL_PC_VS_FG_FOG_COLOR", "<255,255,255>",
     "Fog: The fog color (byte color, red, green, blue <0..255>)."},
    {1308, "QL_PB_VS_FG_FOG_COLOR_USE_BKGRD", "QL_FALSE",
     "Fog: Fog color use background: on (QL_TRUE) or off (QL_FALSE)."},
    {1401, "QL_PB_VS_LO_LOGO_SHOW", "QL_TRUE",
     "View logo: Logo show: on (QL_TRUE) or off (QL_FALSE)."},
    {1402, "QL_PG_VS_LO_LOGO_IMAGE", "NULL",
     "A pointer to the QLRGBImage storing the view logo"},
    {1403, "QL_PI_VS_LO_LOGO_POSITION", "0",
     "View logo: Logo position. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {1404, "QL_PF_VS_LO_LOGO_XSCALE", "0.0",
     "View logo: Logo X scale (float)."},
    {1405, "QL_PF_VS_LO_LOGO_YSCALE", "0.0",
     "View logo: Logo Y scale (float)."},
    {1406, "QL_PI_VS_LO_LOGO_XOFFSET", "0",
     "View logo: Logo X offset (integer)."},
    {1407, "QL_PI_VS_LO_LOGO_YOFFSET", "0",
     "View logo: Logo Y offset (integer)."},
    {1408, "QL_PF_VS_LO_LOGO_ALPHA", "1.0",
     "View logo: Logo alpha (float)."},
    {1501, "QL_PB_VS_SH_SHOW", "QL_TRUE",
     "Drop shadow: Show (QL_TRUE) or not (QL_FALSE)."},
    {1502, "QL_PI_VS_SH_TYPE", "0",
     "Drop shadow: Type. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {1503, "QL_PC_VS_SH_COLOR", "<255,255,255>",
     "Drop shadow: The color (byte color, red, green, blue <0..255>)."},
    {1504, "QL_PF_VS_SH_FIXED_DISTANCE", "QL_UNDEFINED_FLOAT",
     "The fixed distance between the rotation point and shadow plane. Has no effect for QL_DST_BOTTOM. Set to undefined to disable."},
    {1505, "QL_PB_VS_SH_CLIP_MODEL", "QL_FALSE",
     "Drop shadow: Clip model: on (QL_TRUE) or off (QL_FALSE)."},
    {1506, "QL_PB_VS_SH_CLIP_SHADOWMODEL", "QL_FALSE",
     "Drop shadow: Clip shadow model: on (QL_TRUE) or off (QL_FALSE)."},
    {1507, "QL_PB_VS_SH_OVERLAY_MODEL_ON_SHADOW", "QL_FALSE",
     "Drop shadow: Overlay model on shadow: on (QL_TRUE) or off (QL_FALSE)."},
    {1901, "QL_PS_VS_IB_CUSTOMTEXT", "",
     "Infobox: The customtext (text)."},
    {2001, "QL_PI_BG_TYPE", "0 (SINGLE)",
     "Specify the background type. Legal values:<br>0: SINGLE, 1: TOP_BOTTOM, 2: TOP_MIDDLE_BOTTOM, 3: CORNERS, 4: RADIAL, 5: IMAGE"},
    {2002, "QL_PC_BG_EMPTY_VIEW_COLOR", "<255,255,255>",
     "The empty view color (byte color, red, green, blue <0..255>)."},
    {2003, "QL_PC_BG_CENTER_COLOR", "<255,255,255>",
     "The center color (byte color, red, green, blue <0..255>)."},
    {2004, "QL_PC_BG_TOP_LEFT_COLOR", "<255,255,255>",
     "The top left color (byte color, red, green, blue <0..255>)."},
    {2005, "QL_PC_BG_TOP_RIGHT_COLOR", "<255,255,255>",
     "The top right color (byte color, red, green, blue <0..255>)."},
    {2006, "QL_PC_BG_BOTTOM_LEFT_COLOR", "<255,255,255>",
     "The bottom left color (byte color, red, green, blue <0..255>)."},
    {2007, "QL_PC_BG_BOTTOM_RIGHT_COLOR", "<255,255,255>",
     "The bottom right color (byte color, red, green, blue <0..255>)."},
    {23001, "QL_PB_NC_ENABLE", "QL_TRUE",
     "Enable (QL_TRUE) or not (QL_FALSE)."},
    {23002, "QL_PI_NC_ANCHOR", "0 (TOP_LEFT)",
     "The position of the navigation cube. Legal values:<br>0: Top left, 1: Top right, 2: Bottom left, 3: Bottom right"},
    {23003, "QL_PI_NC_ANCHOR_OFFSET_X", "0",
     "Anchor offset X (integer)."},
    {23004, "QL_PI_NC_ANCHOR_OFFSET_Y", "0",
     "Anchor offset Y (integer)."},
    {23005, "QL_PI_NC_VIEWPORT_SIZE_X", "1",
     "Viewport size X (integer)."},
    {23006, "QL_PI_NC_VIEWPORT_SIZE_Y", "1",
     "Viewport size Y (integer)."},
    {23007, "QL_PS_NC_POS_X_FACE_NAME", "",
     "The position X face name (text)."},
    {23008, "QL_PS_NC_NEG_X_FACE_NAME", "",
     "The negative X face name (text)."},
    {23009, "QL_PS_NC_POS_Y_FACE_NAME", "",
     "The position Y face name (text)."},
    {23010, "QL_PS_NC_NEG_Y_FACE_NAME", "",
     "The negative Y face name (text)."},
    {23011, "QL_PS_NC_POS_Z_FACE_NAME", "",
     "The position Z face name (text)."},
    {23012, "QL_PS_NC_NEG_Z_FACE_NAME", "",
     "The negative Z face name (text)."},
    {23013, "QL_PC_NC_X_FACE_COLOR", "<255,255,255>",
     "The X face color (byte color, red, green, blue <0..255>)."},
    {23014, "QL_PC_NC_Y_FACE_COLOR", "<255,255,255>",
     "The Y face color (byte color, red, green, blue <0..255>)."},
    {23015, "QL_PC_NC_Z_FACE_COLOR", "<255,255,255>",
     "The Z face color (byte color, red, green, blue <0..255>)."},
    {23016, "QL_PB_NC_SHOW_AXIS_CROSS", "QL_TRUE",
     "Show axis cross (QL_TRUE) or not (QL_FALSE)."},
    {23017, "QL_PC_NC_X_AXIS_COLOR", "<255,75,75>",
     "The X axis color (byte color, red, green, blue <0..255>)."},
    {23018, "QL_PC_NC_Y_AXIS_COLOR", "<75,255,75>",
     "The Y axis color (byte color, red, green, blue <0..255>)."},
    {23019, "QL_PC_NC_Z_AXIS_COLOR", "<75,75,255>",
     "The Z axis color (byte color, red, green, blue <0..255>)."},
    {23020, "QL_PF_NC_FONT_SIZE", "0.0",
     "Font size (float)."},
    {23021, "QL_PG_NC_POS_X_IMAGE", "NULL",
     "A pointer to the QLRGBImage of the position X image."},
    {23022, "QL_PG_NC_NEG_X_IMAGE", "NULL",
     "A pointer to the QLRGBImage of the negative X image."},
    {23023, "QL_PG_NC_POS_Y_IMAGE", "NULL",
     "A pointer to the QLRGBImage of the position Y image."},
    {23024, "QL_PG_NC_NEG_Y_IMAGE", "NULL",
     "A pointer to the QLRGBImage of the negative Y image."},
    {23025, "QL_PG_NC_POS_Z_IMAGE", "NULL",
     "A pointer to the QLRGBImage of the position Z image."},
    {23026, "QL_PG_NC_NEG_Z_IMAGE", "NULL",
     "A pointer to the QLRGBImage of the negative Z image."},
    {23027, "QL_PB_NC_SHOW_AXIS_LABELS", "QL_TRUE",
     "Show axis labels (QL_TRUE) or not (QL_FALSE)."},
    {23028, "QL_PS_NC_X_AXIS_LABEL", "",
     "The X axis label (text)."},
    {23029, "QL_PS_NC_Y_AXIS_LABEL", "",
     "The Y axis label (text)."},
    {23030, "QL_PS_NC_Z_AXIS_LABEL", "",
     "The Z axis label (text)."},
    {3001, "QL_PI_AC_NUM_ANIMATION_FRAMES", "0",
     "Number of animation frames (integer)."},
    {3002, "QL_PB_AC_ANIMATION_RUNNING", "QL_FALSE",
     "Animation running: on (QL_TRUE) or off (QL_FALSE)."},
    {3003, "QL_PI_AC_ANIMATION_DIR", "0",
     "Animation direction (integer)."},
    {3004, "QL_PB_AC_CYCLE", "QL_TRUE",
     "Cycle (QL_TRUE) or not (QL_FALSE)."},
    {3005, "QL_PB_AC_PARTICLE_ANIMATION", "QL_FALSE",
     "Particle animation: on (QL_TRUE) or off (QL_FALSE)."},
    {3006, "QL_PI_AC_FIRST_FRAME_DELAY", "0",
     "First frame delay (integer)."},
    {3007, "QL_PI_AC_LAST_FRAME_DELAY", "0",
     "Last frame delay (integer)."},
    {3008, "QL_PI_AC_FRAME_CHANGE_DELAY", "0",
     "Frame change delay (integer)."},
    {3501, "QL_PI_AF_FRAME_SET_INDEX", "0",
     "Frame set index (integer)."},
    {3502, "QL_PI_AF_FRAME_INDEX", "0",
     "Frame index (integer)."},
    {3503, "QL_PI_AF_NUM_PARTICLE_STEPS", "0",
     "Number of particle steps (integer)."},
    {3504, "QL_PI_AF_FRAME_SET_ID", "-1",
     "Frame set ID (integer)."},
    {4001, "QL_PM_NS_NAVIGATION_MATRIX", "Identity",
     "The navigation matrix for this view (4x4 matrix). Use the Eye, View Ref Point and Up Vector to specify this in an easier way."},
    {4002, "QL_PF_NS_ROTATE_SENSITIVITY_FACTOR", "1.0",
     "Rotate sensitivity factor (float)."},
    {4003, "QL_PF_NS_ZOOM_FACTOR", "1.0",
     "Zoom factor (float)."},
    {4004, "QL_PB_NS_ALLOW_ZOOM", "QL_TRUE",
     "Allow zoom (QL_TRUE) or not (QL_FALSE)."},
    {4005, "QL_PB_NS_ALLOW_WALK", "QL_TRUE",
     "Allow walk (QL_TRUE) or not (QL_FALSE)."},
    {4006, "QL_PB_NS_ALLOW_PAN", "QL_TRUE",
     "Allow pan (QL_TRUE) or not (QL_FALSE)."},
    {4007, "QL_PB_NS_ALLOW_ROTATION", "QL_TRUE",
     "Allow rotation (QL_TRUE) or not (QL_FALSE)."},
    {4008, "QL_PV_NS_ROTATION_POINT", "QL_UNDEFINED_VECTOR",
     "The rotation point as a vector (x, y, z)."},
    {4009, "QL_PV_NS_EYE_POINT", "N/A",
     "The default eye point (eye) to use when the model is first shown"},
    {4010, "QL_PV_NS_VIEW_REF_POINT", "QL_UNDEFINED_VECTOR",
     "The view ref point as a vector (x, y, z)."},
    {4011, "QL_PV_NS_UP_VECTOR", "QL_UNDEFINED_VECTOR",
     "The up vector as a vector (x, y, z)."},
    {4012, "QL_PF_NS_WALK_SENSITIVITY_FACTOR", "1.0",
     "Walk sensitivity factor (float)."},
    {5001, "QL_PI_LT_LIGHT_CONFIG_TYPE", "0 (Basic head)",
     "Specify the light configuration to use. Legal values:<br>0: BH (Basic Headlight) , 1: SH (Sun and Headlight), 2: MH (Multiple headlights)."},
    {5002, "QL_PF_LT_AMBIENT_INT", "Dep. in CT",
     "All configs: The global ambient light intensity. The default is dependent on the light config type. Range: 0..1"},
    {5101, "QL_PF_LT_BH_DIFFUSE_INT", "0.0",
     "BH: Diffuse intensity (float)."},
    {5102, "QL_PF_LT_BH_SPECULAR_INT", "0.0",
     "BH: Specular intensity (float)."},
    {5201, "QL_PF_LT_SH_HEAD_DIFFUSE_INT", "0.0",
     "SH: Head diffuse intensity (float)."},
    {5202, "QL_PF_LT_SH_HEAD_SPECULAR_INT", "0.0",
     "SH: Head specular intensity (float)."},
    {5203, "QL_PV_LT_SH_SUN_DIRECTION", "0 0 -1",
     "SH: The sun direction as a vector (x, y, z)."},
    {5204, "QL_PF_LT_SH_SUN_DIFFUSE_INT", "0.0",
     "SH: Sun diffuse intensity (float)."},
    {5205, "QL_PF_LT_SH_SUN_SPECULAR_INT", "0.0",
     "SH: Sun specular intensity (float)."},
    {5301, "QL_PF_LT_MH_PRIMARY_INT", "0.75",
     "MH: The intensity of the primary light (both diffuse and specular)."},
    {5302, "QL_PF_LT_MH_FILL_FACTOR", "1.0",
     "MH: Fill factor (float)."},
    {5303, "QL_PF_LT_MH_HEAD_FACTOR", "1.0",
     "MH: Head factor (float)."},
    {5304, "QL_PF_LT_MH_PRIMARY_ELEVATION", "0.0",
     "MH: Primary elevation (float)."},
    {5305, "QL_PF_LT_MH_PRIMARY_AZIMUTH", "0.0",
     "MH: Primary azimuth (float)."},
    {5306, "QL_PF_LT_MH_FILL_ELEVATION", "0.0",
     "MH: Fill elevation (float)."},
    {5307, "QL_PF_LT_MH_FILL_AZIMUTH", "0.0",
     "MH: Fill azimuth (float)."},
    {6001, "QL_PF_FS_OUTLINE_CREASE_ANGLE", "1.047196 (60 deg)",
     "Outline crease angle in radians"},
    {6002, "QL_PF_FS_NORMAL_EDGE_THRESHOLD", "0.0",
     "Normal edge threshold (float)."},
    {6003, "QL_PB_FS_SHOW_UNDEFORMED_MODEL", "QL_TRUE",
     "Show undeformed model (QL_TRUE) or not (QL_FALSE)."},
    {6004, "QL_PC_FS_UNDEFORMED_COLOR", "<255,255,255>",
     "The undeformed color (byte color, red, green, blue <0..255>)."},
    {6005, "QL_PB_FS_SHOW_BOUNDING_BOX", "QL_TRUE",
     "Show bounding box (QL_TRUE) or not (QL_FALSE)."},
    {6006, "QL_PB_FS_SHOW_BBOX_ANNOTATIONS", "QL_TRUE",
     "Show bounding box annotations (QL_TRUE) or not (QL_FALSE)."},
    {6007, "QL_PC_FS_BOUNDING_BOX_COLOR", "LIGHTGRAY",
     "The bounding box color (byte color, red, green, blue <0..255>)."},
    {6008, "QL_PI_FS_MAX_NUM_LABELS_TO_DRAW", "0",
     "Maximum number of labels to draw (integer)."},
    {6009, "QL_PI_FS_MAX_NUM_LABELS_TO_SORT", "0",
     "Maximum number of labels to sort (integer)."},
    {6010, "QL_PI_FS_PART_HIGHLIGHT_MODE", "0",
     "Part highlight mode. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {6013, "QL_PI_FS_MIN_NUM_PIXELS_PARTBB_CULL", "0",
     "Minimum number of pixels partbb cull (integer)."},
    {6014, "QL_PI_FS_MIN_NUM_LEGEND_ROWS", "0",
     "Minimum number of legend rows (integer)."},
    {6015, "QL_PB_FS_LEGENDS_LEFT_SIDE_ONLY", "QL_FALSE",
     "Legends left side only: on (QL_TRUE) or off (QL_FALSE)."},
    {6011, "QL_PV_FS_USER_BOUNDING_BOX_MIN", "QL_UNDEFINED_VECTOR",
     "The user bounding box minimum as a vector (x, y, z)."},
    {6012, "QL_PV_FS_USER_BOUNDING_BOX_MAX", "QL_UNDEFINED_VECTOR",
     "The user bounding box maximum as a vector (x, y, z)."},
    {7001, "QL_PB_SA_AUTO_FULL_RANGE", "QL_TRUE",
     "Auto full range (QL_TRUE) or not (QL_FALSE)."},
    {7002, "QL_PB_SA_FILTER", "QL_FALSE",
     "Filter (QL_TRUE) or not (QL_FALSE)."},
    {7003, "QL_PB_SA_SHOW_FILTER_RANGE", "QL_TRUE",
     "Show filter range (QL_TRUE) or not (QL_FALSE)."},
    {7004, "QL_PB_SA_INVERTED_FILTERING", "QL_FALSE",
     "Inverted filtering: on (QL_TRUE) or off (QL_FALSE)."},
    {7005, "QL_PF_SA_VISIBLE_RANGE_MIN", "QL_UNDEFINED_FLOAT",
     "Visible range minimum (float)."},
    {7006, "QL_PF_SA_VISIBLE_RANGE_MAX", "QL_UNDEFINED_FLOAT",
     "Visible range maximum (float)."},
    {7007, "QL_PB_SA_SHOW_MIN_MAX", "QL_TRUE",
     "Show minimum maximum (QL_TRUE) or not (QL_FALSE)."},
    {7008, "QL_PB_SA_COMPUTE_MIN_MAX_VIS_ITEMS", "QL_FALSE",
     "Compute minimum maximum visible items (QL_TRUE) or not (QL_FALSE)."},
    {7009, "QL_PI_SA_NUM_CONTOUR_LEVELS", "0",
     "Number of contour levels (integer)."},
    {7010, "QL_PB_SA_FILTER_PARTS_NO_RESULT", "QL_FALSE",
     "Filter parts no result (QL_TRUE) or not (QL_FALSE)."},
    {8001, "QL_PB_VA_SHOW_VECTORS", "QL_TRUE",
     "Show vectors (QL_TRUE) or not (QL_FALSE)."},
    {8024, "QL_PI_VA_VECTOR_DRAW_MODE", "0",
     "Vector draw mode. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {8023, "QL_PB_VA_LOCAL_COORDS", "QL_FALSE",
     "Local coords: on (QL_TRUE) or off (QL_FALSE)."},
    {8021, "QL_PI_VA_VECTOR_TYPE", "0",
     "Vector type. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {8002, "QL_PF_VA_ARROW_SIZE", "0.0",
     "Arrow size (float)."},
    {8003, "QL_PI_VA_LINE_WIDTH", "1",
     "Line width (integer)."},
    {8004, "QL_PI_VA_COLOR_MODE", "0",
     "Color mode. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {8005, "QL_PC_VA_VECTOR_COLOR", "<255,255,255>",
     "The vector color (byte color, red, green, blue <0..255>)."},
    {8006, "QL_PB_VA_SHOW_ONLY_REF_NODES", "QL_TRUE",
     "Show only ref nodes (QL_TRUE) or not (QL_FALSE)."},
    {8007, "QL_PB_VA_AUTO_SCALE", "QL_TRUE",
     "Auto scale (QL_TRUE) or not (QL_FALSE)."},
    {8022, "QL_PF_VA_VECTOR_SCALE_FACTOR", "1.0",
     "Vector scale factor (float)."},
    {8008, "QL_PF_VA_MAX_VECTOR_MODEL_EXT_RAT", "QL_UNDEFINED_FLOAT",
     "Maximum vector model extent ratio (float)."},
    {8010, "QL_PB_VA_CLAMP", "QL_FALSE",
     "Clamp (QL_TRUE) or not (QL_FALSE)."},
    {8011, "QL_PF_VA_CLAMP_RANGE_MIN", "QL_UNDEFINED_FLOAT",
     "Clamp range minimum (float)."},
    {8012, "QL_PF_VA_CLAMP_RANGE_MAX", "QL_UNDEFINED_FLOAT",
     "Clamp range maximum (float)."},
    {8013, "QL_PB_VA_FILTER", "QL_FALSE",
     "Filter (QL_TRUE) or not (QL_FALSE)."},
    {8014, "QL_PF_VA_VISIBLE_RANGE_MIN", "QL_UNDEFINED_FLOAT",
     "Visible range minimum (float)."},
    {8015, "QL_PF_VA_VISIBLE_RANGE_MAX", "QL_UNDEFINED_FLOAT",
     "Visible range maximum (float)."},
    {8016, "QL_PF_VA_NULL_VECTOR_THRESHOLD", "0.0",
     "Null vector threshold (float)."},
    {8017, "QL_PB_VA_NULL_VECTOR_POINTS", "QL_FALSE",
     "Null vector points: on (QL_TRUE) or off (QL_FALSE)."},
    {8018, "QL_PI_VA_NULL_VECTOR_POINT_SIZE", "1",
     "Null vector point size (integer)."},
    {8019, "QL_PI_VA_DRAW_SKIP_BY", "0",
     "Draw skip by (integer)."},
    {8020, "QL_PI_VA_DRAW_START_OFFSET", "0",
     "Draw start offset (integer)."},
    {8025, "QL_PV_VA_DISPLAY_OFFSET_VECTOR", "QL_UNDEFINED_VECTOR",
     "The display offset vector as a vector (x, y, z)."},
    {9001, "QL_PI_CL_NUM_LEVELS", "0",
     "Number of levels (integer)."},
    {9002, "QL_PC_CL_UNDEFINED_COLOR", "<255,255,255>",
     "The undefined color (byte color, red, green, blue <0..255>)."},
    {9003, "QL_PC_CL_BELOW_COLOR", "<255,255,255>",
     "The below color (byte color, red, green, blue <0..255>)."},
    {9004, "QL_PC_CL_ABOVE_COLOR", "<255,255,255>",
     "The above color (byte color, red, green, blue <0..255>)."},
    {9005, "QL_PI_CL_DRAW_ABOVE_BELOW_COLORS", "0",
     "Draw above below colors (integer)."},
    {9006, "QL_PB_CL_DRAW_UNDEFINED_COLOR", "QL_TRUE",
     "Draw undefined color (QL_TRUE) or not (QL_FALSE)."},
    {9007, "QL_PS_CL_ABOVE_COLOR_TEXT", "",
     "The above color text (text)."},
    {9008, "QL_PS_CL_BELOW_COLOR_TEXT", "",
     "The below color text (text)."},
    {9009, "QL_PS_CL_UNDEFINED_COLOR_TEXT", "",
     "The undefined color text (text)."},
    {9010, "QL_PI_CL_LEGEND_MODE", "0",
     "Legend mode. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {9011, "QL_PF_CL_RANGE_MIN", "QL_UNDEFINED_FLOAT",
     "Range minimum (float)."},
    {9012, "QL_PF_CL_RANGE_MAX", "QL_UNDEFINED_FLOAT",
     "Range maximum (float)."},
    {9013, "QL_PB_CL_TEXTURED_FRINGES", "QL_FALSE",
     "Textured fringes: on (QL_TRUE) or off (QL_FALSE)."},
    {9016, "QL_PS_CL_DESCRIPTION", "",
     "The description (text)."},
    {9017, "QL_PB_CL_AUTO_DESCRIPTION", "QL_TRUE",
     "Auto description (QL_TRUE) or not (QL_FALSE)."},
    {9018, "QL_PI_CL_MAX_NUM_DRAW_LEVELS", "0",
     "Maximum number of draw levels (integer)."},
    {9019, "QL_PI_CL_MAX_NUM_TICKMARKS", "0",
     "Maximum number of tickmarks (integer)."},
    {9032, "QL_PF_CL_MIN_TICK_MARK_TEXT_DIST", "QL_UNDEFINED_FLOAT",
     "Minimum tick mark text distance (float)."},
    {9020, "QL_PI_CL_DISPLAY_MODE", "0",
     "Display mode. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {9021, "QL_PF_CL_DRAW_POSITION_X", "0.0",
     "Draw position X (float)."},
    {9022, "QL_PF_CL_DRAW_POSITION_Y", "0.0",
     "Draw position Y (float)."},
    {9023, "QL_PF_CL_DRAW_SIZE_X", "0.0",
     "Draw size X (float)."},
    {9024, "QL_PF_CL_DRAW_SIZE_Y", "0.0",
     "Draw size Y (float)."},
    {9025, "QL_PB_CL_AUTO_PLACEMENT", "QL_TRUE",
     "Auto placement (QL_TRUE) or not (QL_FALSE)."},
    {9026, "QL_PF_CL_SCALE_FIRST_DEGREE_TERM", "1.0",
     "Scale first degree term (float)."},
    {9027, "QL_PF_CL_SCALE_CONSTANT_TERM", "1.0",
     "Scale constant term (float)."},
    {9028, "QL_PB_CL_DRAW_TICKMARKS", "QL_TRUE",
     "Draw tickmarks (QL_TRUE) or not (QL_FALSE)."},
    {9029, "QL_PB_CL_LOGARITHMIC_MODE", "QL_FALSE",
     "Logarithmic mode: on (QL_TRUE) or off (QL_FALSE)."},
    {9030, "QL_PI_CL_NUM_INTERP_CONT_LEVELS", "0",
     "Number of interpolated contour levels (integer)."},
    {9031, "QL_PI_CL_LEGEND_COLORING", "0",
     "Legend coloring (integer)."},
    {9033, "QL_PI_CL_BELOW_ALPHA", "0",
     "Below alpha (integer)."},
    {9034, "QL_PI_CL_ABOVE_ALPHA", "0",
     "Above alpha (integer)."},
    {9035, "QL_PB_CL_DRAW_TEXT_CONTRAST_COLOR", "QL_TRUE",
     "Draw text contrast color (QL_TRUE) or not (QL_FALSE)."},
    {9036, "QL_PI_CL_UNDEFINED_ALPHA", "0",
     "Undefined alpha (integer)."},
    {9501, "QL_PC_LL_TOP_COLOR", "<255,255,255>",
     "The top color (byte color, red, green, blue <0..255>)."},
    {9502, "QL_PC_LL_BOTTOM_COLOR", "<255,255,255>",
     "The bottom color (byte color, red, green, blue <0..255>)."},
    {9503, "QL_PF_LL_RANGE_MIN", "QL_UNDEFINED_FLOAT",
     "Range minimum (float)."},
    {9504, "QL_PF_LL_RANGE_MAX", "QL_UNDEFINED_FLOAT",
     "Range maximum (float)."},
    {9505, "QL_PF_LL_SIZE", "0.0",
     "Size (float)."},
    {9506, "QL_PB_LL_COLOR_SPECIFIED", "QL_FALSE",
     "Color specified: on (QL_TRUE) or off (QL_FALSE)."},
    {9507, "QL_PI_LL_LEVEL_ID", "-1",
     "Level ID (integer)."},
    {9508, "QL_PS_LL_LEVEL_NAME", "",
     "The level name (text)."},
    {9509, "QL_PI_LL_TOP_ALPHA", "0",
     "Top alpha (integer)."},
    {9510, "QL_PI_LL_BOTTOM_ALPHA", "0",
     "Bottom alpha (integer)."},
    {10001, "QL_PF_CS_PLANE_A", "0.0",
     "Plane A (float)."},
    {10002, "QL_PF_CS_PLANE_B", "0.0",
     "Plane B (float)."},
    {10003, "QL_PF_CS_PLANE_C", "0.0",
     "Plane C (float)."},
    {10004, "QL_PF_CS_PLANE_D", "0.0",
     "Plane D (float)."},
    {10005, "QL_PB_CS_ENABLE_PLANE", "QL_TRUE",
     "Enable plane (QL_TRUE) or not (QL_FALSE)."},
    {11001, "QL_PC_SE_SET_COLOR", "Auto",
     "The color of the set. Will get a color depending on its order if not specified here"},
    {12002, "QL_PI_FG_STATE_IDS", "",
     "Array of state IDs to use in this frameset. QLM: States in QLM are the step numbers. Specify the default step number here."},
    {12003, "QL_PI_FG_FEM_MODEL_IDS", "",
     "Array of FEM models to use in this frameset. QLM: Always 1"},
    {12004, "QL_PI_FG_VISIBLE_SET_IDS", "",
     "Array of visible set IDs (one integer property per ID)."},
    {12005, "QL_PI_FG_ITEM_COLOR_SOURCE", "0",
     "Item color source (integer)."},
    {12006, "QL_PI_FG_ITEM_COLOR_SOURCE_ID", "-1",
     "Item color source ID (integer)."},
    {12007, "QL_PR_FG_FRINGE_RESULT_ID", "-1",
     "ID of the result used for fringes (filled contours)"},
    {12008, "QL_PR_FG_CONTOUR_RESULT_ID", "-1",
     "ID of the contour result result (result ID and result section)."},
    {12009, "QL_PI_FG_DISPLACEMENT_RESULT_ID", "-1",
     "Displacement result ID (integer)."},
    {12010, "QL_PR_FG_VECTOR_RESULT_IDS", "",
     "Array of the vector result results (one result ID property per result)."},
    {12011, "QL_PR_FG_ELEMENT_RESULT_IDS", "",
     "Array of the element result results (one result ID property per result)."},
    {12012, "QL_PI_FG_VISIBILITY_RESULT_ID", "-1",
     "Visibility result ID (integer)."},
    {12013, "QL_PI_FG_TRANSFORMATION_RESULT_IDS", "",
     "Array of transformation result IDs (one integer property per ID)."},
    {12014, "QL_PI_FG_NUM_MODE_SHAPE_FRAMES", "0",
     "Number of mode shape frames (integer)."},
    {12016, "QL_PI_FG_NUM_INTERSTATE_FRAMES", "0",
     "Number of interstate frames (integer)."},
    {12017, "QL_PI_FG_SET_MODE", "0",
     "Set mode. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {12019, "QL_PB_FG_SAME_NORMAL_PER_FACE", "QL_FALSE",
     "Same normal per face: on (QL_TRUE) or off (QL_FALSE)."},
    {12020, "QL_PB_FG_MODE_SHAPE_BOUNCE", "QL_FALSE",
     "Mode shape bounce: on (QL_TRUE) or off (QL_FALSE)."},
    {12021, "QL_PB_FG_MODE_SHAPE_ONLY_POSITIVE", "QL_FALSE",
     "Mode shape only positive: on (QL_TRUE) or off (QL_FALSE)."},
    {12022, "QL_PB_FG_REMOVE_INNER_SURFACES", "QL_FALSE",
     "Remove inner surfaces: on (QL_TRUE) or off (QL_FALSE)."},
    {12023, "QL_PI_FG_MODE_SHAPE_INTERPOLATE_SCL", "0",
     "Mode shape interpolate scalar (integer)."},
    {13001, "QL_PS_CP_DESCRIPTION", "",
     "The description (text)."},
    {13002, "QL_PV_CP_POSITION", "QL_UNDEFINED_VECTOR",
     "The position as a vector (x, y, z)."},
    {13003, "QL_PV_CP_NORMAL", "0 0 -1",
     "The normal as a vector (x, y, z)."},
    {13004, "QL_PR_CP_MAP_SCALAR_RES_ID", "-1",
     "ID of the map scalar result result (result ID and result section)."},
    {13035, "QL_PB_CP_USE_PER_NODE_SCALAR_RES", "QL_TRUE",
     "Use per node scalar result (QL_TRUE) or not (QL_FALSE)."},
    {13033, "QL_PR_CP_CONTOUR_LINES_RES_ID", "-1",
     "ID of the contour lines result result (result ID and result section)."},
    {13005, "QL_PR_CP_MAP_VECTOR_RES_ID", "-1",
     "ID of the map vector result result (result ID and result section)."},
    {13006, "QL_PB_CP_COMPUTE_GRID", "QL_FALSE",
     "Compute grid (QL_TRUE) or not (QL_FALSE)."},
    {13007, "QL_PF_CP_GRID_SPACING", "0.0",
     "Grid spacing (float)."},
    {13008, "QL_PB_CP_RELATIVE_GRID_SPACING", "QL_TRUE",
     "Relative grid spacing: on (QL_TRUE) or off (QL_FALSE)."},
    {13009, "QL_PF_CP_GRID_OFFSET_I", "0.0",
     "Grid offset I (float)."},
    {13010, "QL_PF_CP_GRID_OFFSET_J", "0.0",
     "Grid offset J (float)."},
    {13011, "QL_PF_CP_GRID_ROTATION", "0.0",
     "Grid rotation (float)."},
    {13012, "QL_PB_CP_VISIBLE_PARTS_ONLY", "QL_TRUE",
     "Visible parts only: on (QL_TRUE) or off (QL_FALSE)."},
    {13030, "QL_PB_CP_SHOW_REG_GRID_LINES", "QL_TRUE",
     "Show reg grid lines (QL_TRUE) or not (QL_FALSE)."},
    {13031, "QL_PB_CP_SHOW_REG_GRID_VECTORS", "QL_TRUE",
     "Show reg grid vectors (QL_TRUE) or not (QL_FALSE)."},
    {13032, "QL_PB_CP_SHOW_REG_GRID_LABELS", "QL_TRUE",
     "Show reg grid labels (QL_TRUE) or not (QL_FALSE)."},
    {13034, "QL_PI_CP_ASSOCIATED_CLIP_PLANE_ID", "-1",
     "Associated clip plane ID (integer)."},
    {13036, "QL_PB_CP_VEC_RES_AS_DISPLACEMENT", "QL_FALSE",
     "Vector result as displacement: on (QL_TRUE) or off (QL_FALSE)."},
    {13037, "QL_PI_CP_ATTACH_TO_PART_INDEX", "0",
     "Attach to part index (integer)."},
    {18001, "QL_PS_CU_DESCRIPTION", "",
     "The description (text)."},
    {18002, "QL_PR_CU_MAP_SCALAR_RES_ID", "-1",
     "ID of the map scalar result result (result ID and result section)."},
    {18003, "QL_PR_CU_MAP_VECTOR_RES_ID", "-1",
     "ID of the map vector result result (result ID and result section)."},
    {18004, "QL_PR_CU_CONTOUR_LINES_RES_ID", "-1",
     "ID of the contour lines result result (result ID and result section)."},
    {18005, "QL_PM_CU_TRANSFORMATION_MATRIX", "Identity",
     "Optional transformation matrix for the IFS surface"},
    {18006, "QL_PB_CU_VISIBLE_PARTS_ONLY", "QL_TRUE",
     "Visible parts only: on (QL_TRUE) or off (QL_FALSE)."},
    {18007, "QL_PP_CU_PART_IFS_PTR", "NULL",
     "A pointer to the IFS surface. QLM: Integer storing the BlockID of the QLMIndexedFaceSetBlock."},
    {18008, "QL_PN_CU_NODES_PTR", "NULL",
     "A pointer to the Nodes of the surface. QLM: Integer storing the BlockID of the QLMNodeBlock."},
    {14001, "QL_PS_IS_DESCRIPTION", "",
     "The description (text)."},
    {14002, "QL_PF_IS_ISO_SCALAR_VALUE", "0.0",
     "Iso scalar value (float)."},
    {14003, "QL_PR_IS_ISO_SCALAR_RESULT_ID", "-1",
     "ID of the iso scalar result result (result ID and result section)."},
    {14004, "QL_PR_IS_MAP_SCALAR_RESULT_ID", "-1",
     "ID of the map scalar result result (result ID and result section)."},
    {14005, "QL_PR_IS_MAP_VECTOR_RESULT_ID", "-1",
     "ID of the map vector result result (result ID and result section)."},
    {14006, "QL_PB_IS_VISIBLE_PARTS_ONLY", "QL_TRUE",
     "Visible parts only: on (QL_TRUE) or off (QL_FALSE)."},
    {24001, "QL_PS_IV_DESCRIPTION", "",
     "The description (text)."},
    {24002, "QL_PF_IV_ISO_SCALAR_MIN_VALUE", "QL_UNDEFINED_FLOAT",
     "Iso scalar minimum value (float)."},
    {24003, "QL_PF_IV_ISO_SCALAR_MAX_VALUE", "QL_UNDEFINED_FLOAT",
     "Iso scalar maximum value (float)."},
    {24004, "QL_PR_IV_ISO_SCALAR_RESULT_ID", "-1",
     "ID of the iso scalar result result (result ID and result section)."},
    {24005, "QL_PR_IV_MAP_SCALAR_RESULT_ID", "-1",
     "ID of the map scalar result result (result ID and result section)."},
    {24006, "QL_PR_IV_MAP_VECTOR_RESULT_ID", "-1",
     "ID of the map vector result result (result ID and result section)."},
    {24007, "QL_PB_IV_VISIBLE_PARTS_ONLY", "QL_TRUE",
     "Visible parts only: on (QL_TRUE) or off (QL_FALSE)."},
    {15001, "QL_PS_PT_DESCRIPTION", "",
     "The description (text)."},
    {15002, "QL_PI_PT_METHOD", "0",
     "Method. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {15003, "QL_PV_PT_START_POSITION", "QL_UNDEFINED_VECTOR",
     "The start position as a vector (x, y, z)."},
    {15015, "QL_PV_PT_START_VELOCITY", "QL_UNDEFINED_VECTOR",
     "The start velocity as a vector (x, y, z)."},
    {15004, "QL_PB_PT_FORWARD", "QL_TRUE",
     "Forward: on (QL_TRUE) or off (QL_FALSE)."},
    {15005, "QL_PB_PT_BACKWARD", "QL_FALSE",
     "Backward: on (QL_TRUE) or off (QL_FALSE)."},
    {15006, "QL_PI_PT_MAX_NUM_POINTS", "0",
     "Maximum number of points (integer)."},
    {15007, "QL_PR_PT_TRACE_VECTOR_ID", "-1",
     "ID of the trace vector result (result ID and result section)."},
    {15008, "QL_PR_PT_MAP_SCALAR_RES_ID", "-1",
     "ID of the map scalar result result (result ID and result section)."},
    {15009, "QL_PR_PT_MAP_VECTOR_ID", "-1",
     "ID of the map vector result (result ID and result section)."},
    {15010, "QL_PB_PT_TRANSIENT_TRACE", "QL_FALSE",
     "Transient trace: on (QL_TRUE) or off (QL_FALSE)."},
    {15011, "QL_PF_PT_POINT_ON_SURF_THRESHOLD", "0.0",
     "Point on surface threshold (float)."},
    {15012, "QL_PB_PT_EXTRAPOLATE_OOP", "QL_FALSE",
     "Extrapolate out of part: on (QL_TRUE) or off (QL_FALSE)."},
    {15013, "QL_PI_PT_EXTRAPOLATE_NUM_INTER", "0",
     "Extrapolate number of intermediate (integer)."},
    {15014, "QL_PF_PT_EXTRAPOLATE_RATIO", "0.0",
     "Extrapolate ratio (float)."},
    {15501, "QL_PB_TA_SHOW_TRACE", "QL_TRUE",
     "Show trace (QL_TRUE) or not (QL_FALSE)."},
    {15502, "QL_PI_TA_DRAW_STYLE", "0",
     "Draw style. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {15503, "QL_PB_TA_INCREMENTAL", "QL_FALSE",
     "Incremental: on (QL_TRUE) or off (QL_FALSE)."},
    {15504, "QL_PC_TA_COLOR", "<255,255,255>",
     "The color (byte color, red, green, blue <0..255>)."},
    {15505, "QL_PI_TA_LINE_WIDTH", "1",
     "Line width (integer)."},
    {15506, "QL_PI_TA_POINT_SIZE", "1",
     "Point size (integer)."},
    {15507, "QL_PB_TA_FRINGES", "QL_FALSE",
     "Fringes: on (QL_TRUE) or off (QL_FALSE)."},
    {15508, "QL_PB_TA_VECTORS", "QL_FALSE",
     "Vectors: on (QL_TRUE) or off (QL_FALSE)."},
    {15509, "QL_PB_TA_SHOW_TAIL", "QL_TRUE",
     "Show tail (QL_TRUE) or not (QL_FALSE)."},
    {15510, "QL_PI_TA_TAIL_DRAW_STYLE", "0",
     "Tail draw style. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {15511, "QL_PF_TA_TAIL_TIME_SPAN", "0.0",
     "Tail time span (float)."},
    {15512, "QL_PC_TA_TAIL_COLOR", "<255,255,255>",
     "The tail color (byte color, red, green, blue <0..255>)."},
    {15513, "QL_PI_TA_TAIL_LINE_WIDTH", "1",
     "Tail line width (integer)."},
    {15514, "QL_PI_TA_TAIL_POINT_SIZE", "1",
     "Tail point size (integer)."},
    {15515, "QL_PB_TA_TAIL_FRINGES", "QL_FALSE",
     "Tail fringes: on (QL_TRUE) or off (QL_FALSE)."},
    {15516, "QL_PB_TA_TAIL_VECTORS", "QL_FALSE",
     "Tail vectors: on (QL_TRUE) or off (QL_FALSE)."},
    {15517, "QL_PB_TA_VECTOR_ARROW_HEADS", "QL_FALSE",
     "Vector arrow heads: on (QL_TRUE) or off (QL_FALSE)."},
    {15518, "QL_PB_TA_COLOR_VEC_BY_SCALAR", "QL_FALSE",
     "Color vector by scalar: on (QL_TRUE) or off (QL_FALSE)."},
    {15519, "QL_PF_TA_VECTOR_SCALE_FACTOR", "1.0",
     "Vector scale factor (float)."},
    {15520, "QL_PB_TA_SHOW_START_POSITION", "QL_TRUE",
     "Show start position (QL_TRUE) or not (QL_FALSE)."},
    {15521, "QL_PB_TA_SMOOTH_LINES", "QL_TRUE",
     "Smooth lines (QL_TRUE) or not (QL_FALSE)."},
    {15522, "QL_PB_TA_DRAW_3D_PRIMITIVES", "QL_TRUE",
     "Draw 3d primitives (QL_TRUE) or not (QL_FALSE)."},
    {15523, "QL_PI_TA_EMIT_FACTOR", "0",
     "Emit factor (integer)."},
    {15531, "QL_PB_TA_RELATIVE_FEATURE_SIZE", "QL_TRUE",
     "Relative feature size: on (QL_TRUE) or off (QL_FALSE)."},
    {15524, "QL_PF_TA_FEATURE_SIZE", "0.0",
     "Feature size (float)."},
    {15525, "QL_PB_TA_SHOW_HALO", "QL_TRUE",
     "Show halo (QL_TRUE) or not (QL_FALSE)."},
    {15526, "QL_PF_TA_HALO_SIZE", "0.0",
     "Halo size (float)."},
    {15527, "QL_PF_TA_SMOOTH_FACTOR", "1.0",
     "Smooth factor (float)."},
    {15528, "QL_PB_TA_RADIUS_MAPPING", "QL_FALSE",
     "Radius mapping: on (QL_TRUE) or off (QL_FALSE)."},
    {15529, "QL_PB_TA_SHOW_DIRECTION_TEXTURE", "QL_TRUE",
     "Show direction texture (QL_TRUE) or not (QL_FALSE)."},
    {15530, "QL_PI_TA_ARROW_REPEAT_FACTOR", "0",
     "Arrow repeat factor (integer)."},
    {15541, "QL_PF_TA_COMET_LENGTH", "0.0",
     "Comet length (float)."},
    {15542, "QL_PF_TA_COMET_MIN_WIDTH", "QL_UNDEFINED_FLOAT",
     "Comet minimum width (float)."},
    {15543, "QL_PF_TA_COMET_MAX_WIDTH", "QL_UNDEFINED_FLOAT",
     "Comet maximum width (float)."},
    {15544, "QL_PF_TA_RIBBON_REL_WIDTH", "0.0",
     "Ribbon relative width (float)."},
    {15545, "QL_PF_TA_RIBBON_REL_THICKNESS", "0.0",
     "Ribbon relative thickness (float)."},
    {15751, "QL_PI_TM_B_INTERPOL_NORM", "0",
     "B interpol norm (integer)."},
    {15752, "QL_PB_TM_B_INTERPOL_ONLY_SURF_VERT", "QL_FALSE",
     "B interpol only surface vertices: on (QL_TRUE) or off (QL_FALSE)."},
    {15753, "QL_PI_TM_E_NUM_POINTS_IN_ELT", "0",
     "E number of points in element (integer)."},
    {15754, "QL_PF_TM_M_TIME_STEP", "0.0",
     "M time step (float)."},
    {15755, "QL_PF_TM_M_PARTICLE_DENSITY", "0.0",
     "M particle density (float)."},
    {15756, "QL_PF_TM_M_PARTICLE_RADIUS", "0.0",
     "M particle radius (float)."},
    {15757, "QL_PR_TM_M_FLUID_DENS_RES_ID", "-1",
     "ID of the M fluid density result result (result ID and result section)."},
    {15758, "QL_PR_TM_M_FLUID_VISC_RES_ID", "-1",
     "ID of the M fluid viscosity result result (result ID and result section)."},
    {15759, "QL_PV_TM_M_GRAVITY", "<0,0,-9.81>",
     "Gravity acceleration vector"},
    {16001, "QL_PB_PA_VISIBLE", "QL_TRUE",
     "Visible: on (QL_TRUE) or off (QL_FALSE)."},
    {16002, "QL_PI_PA_DRAW_STYLE", "0",
     "Draw style. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {16038, "QL_PB_PA_DRAW_FRINGE_COLORS", "QL_TRUE",
     "Draw fringe colors (QL_TRUE) or not (QL_FALSE)."},
    {16056, "QL_PC_PA_PART_COLOR", "<255,255,255>",
     "The part color (byte color, red, green, blue <0..255>)."},
    {16003, "QL_PB_PA_DISPLACEMENTS", "QL_TRUE",
     "Displacements: on (QL_TRUE) or off (QL_FALSE)."},
    {16004, "QL_PB_PA_TRANSFORMATIONS", "QL_TRUE",
     "Transformations: on (QL_TRUE) or off (QL_FALSE)."},
    {16005, "QL_PB_PA_SMOOTH", "QL_TRUE",
     "Smooth (QL_TRUE) or not (QL_FALSE)."},
    {16006, "QL_PB_PA_MESH", "QL_TRUE",
     "Mesh: on (QL_TRUE) or off (QL_FALSE)."},
    {16007, "QL_PB_PA_DRAW_NORMALS", "QL_TRUE",
     "Draw normals (QL_TRUE) or not (QL_FALSE)."},
    {16008, "QL_PB_PA_SHOW_REFERENCED_NODES_ONLY", "QL_TRUE",
     "Show referenced nodes only (QL_TRUE) or not (QL_FALSE)."},
    {16009, "QL_PI_PA_NODE_LABEL_TYPE", "0",
     "Node label type. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {16010, "QL_PI_PA_ELEMENT_LABEL_TYPE", "0",
     "Element label type. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {16011, "QL_PB_PA_OUTLINE_MESH", "QL_TRUE",
     "Outline mesh: on (QL_TRUE) or off (QL_FALSE)."},
    {16012, "QL_PB_PA_OUTLINE_MESH_PART_COLOR", "QL_FALSE",
     "Outline mesh part color: on (QL_TRUE) or off (QL_FALSE)."},
    {16013, "QL_PB_PA_TRANSPARENT", "QL_FALSE",
     "Transparent: on (QL_TRUE) or off (QL_FALSE)."},
    {16014, "QL_PB_PA_LIGHTING", "QL_TRUE",
     "Lighting: on (QL_TRUE) or off (QL_FALSE)."},
    {16015, "QL_PI_PA_POINT_SIZE", "1",
     "Point size (integer)."},
    {16016, "QL_PI_PA_LINE_WIDTH", "1",
     "Line width (integer)."},
    {16017, "QL_PI_PA_POLYGON_LINE_WIDTH", "1",
     "Polygon line width (integer)."},
    {16018, "QL_PI_PA_POLYGON_POINT_SIZE", "1",
     "Polygon point size (integer)."},
    {16057, "QL_PI_PA_POLYGON_STIPPLE", "0",
     "Polygon stipple (integer)."},
    {16058, "QL_PI_PA_LINE_STIPPLE", "0",
     "Line stipple (integer)."},
    {16019, "QL_PI_PA_MESH_LINE_WIDTH", "1",
     "Mesh line width (integer)."},
    {16020, "QL_PB_PA_SHRUNKEN_ELEMENTS", "QL_FALSE",
     "Shrunken elements: on (QL_TRUE) or off (QL_FALSE)."},
    {16021, "QL_PF_PA_SHRINK_FACTOR", "1.0",
     "Shrink factor (float)."},
    {16022, "QL_PB_PA_SHRUNKEN_INCLUDE_ALL", "QL_FALSE",
     "Shrunken include all: on (QL_TRUE) or off (QL_FALSE)."},
    {16023, "QL_PB_PA_EXPAND_ELEMENTS", "QL_FALSE",
     "Expand elements: on (QL_TRUE) or off (QL_FALSE)."},
    {16024, "QL_PB_PA_HIGHLIGH", "QL_FALSE",
     "Highlight: on (QL_TRUE) or off (QL_FALSE)."},
    {16050, "QL_PB_PA_BACKFACE_CULLING", "QL_TRUE",
     "Backface culling: on (QL_TRUE) or off (QL_FALSE)."},
    {16051, "QL_PB_PA_VISUAL_PRIORITY", "QL_FALSE",
     "Visual priority: on (QL_TRUE) or off (QL_FALSE)."},
    {16053, "QL_PF_PA_MIN_VISIBLE_DISTANCE", "QL_UNDEFINED_FLOAT",
     "Minimum visible distance (float)."},
    {16054, "QL_PF_PA_MAX_VISIBLE_DISTANCE", "QL_UNDEFINED_FLOAT",
     "Maximum visible distance (float)."},
    {16055, "QL_PB_PA_PIXEL_SIZE_CULLING", "QL_TRUE",
     "Pixel size culling: on (QL_TRUE) or off (QL_FALSE)."},
    {16025, "QL_PC_PA_AMBIENT_FRONT", "<255,255,255>",
     "The ambient front (byte color, red, green, blue <0..255>)."},
    {16026, "QL_PC_PA_DIFFUSE_FRONT", "<255,255,255>",
     "The diffuse front (byte color, red, green, blue <0..255>)."},
    {16027, "QL_PC_PA_SPECULAR_FRONT", "<255,255,255>",
     "The specular front (byte color, red, green, blue <0..255>)."},
    {16028, "QL_PC_PA_EMISSIVE_FRONT", "<255,255,255>",
     "The emissive front (byte color, red, green, blue <0..255>)."},
    {16029, "QL_PI_PA_SHININESS_FRONT", "0",
     "Shininess front (integer)."},
    {16030, "QL_PI_PA_ALPHA_FRONT", "0",
     "Alpha front (integer)."},
    {16031, "QL_PC_PA_AMBIENT_BACK", "<255,255,255>",
     "The ambient back (byte color, red, green, blue <0..255>)."},
    {16032, "QL_PC_PA_DIFFUSE_BACK", "<255,255,255>",
     "The diffuse back (byte color, red, green, blue <0..255>)."},
    {16033, "QL_PC_PA_SPECULAR_BACK", "<255,255,255>",
     "The specular back (byte color, red, green, blue <0..255>)."},
    {16034, "QL_PC_PA_EMISSIVE_BACK", "<255,255,255>",
     "The emissive back (byte color, red, green, blue <0..255>)."},
    {16035, "QL_PI_PA_SHININESS_BACK", "0",
     "Shininess back (integer)."},
    {16036, "QL_PI_PA_ALPHA_BACK", "0",
     "Alpha back (integer)."},
    {16037, "QL_PB_PA_DIFFERENT_FRONT_AND_BACK", "QL_FALSE",
     "Different front and back: on (QL_TRUE) or off (QL_FALSE)."},
    {16039, "QL_PI_PA_FRINGES_TYPE", "0",
     "Fringes type. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {16040, "QL_PB_PA_DRAW_NUMERIC_VALUES", "QL_TRUE",
     "Draw numeric values (QL_TRUE) or not (QL_FALSE)."},
    {16041, "QL_PB_PA_NUMERIC_FRINGE_COLORS", "QL_FALSE",
     "Numeric fringe colors: on (QL_TRUE) or off (QL_FALSE)."},
    {16042, "QL_PB_PA_CONTOUR_LINES", "QL_FALSE",
     "Contour lines: on (QL_TRUE) or off (QL_FALSE)."},
    {16043, "QL_PI_PA_CONTOUR_MAPPING_TYPE", "0",
     "Contour mapping type. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {16044, "QL_PB_PA_CONTOUR_COLOR_BY_SCALAR", "QL_FALSE",
     "Contour color by scalar: on (QL_TRUE) or off (QL_FALSE)."},
    {16045, "QL_PI_PA_CONTOUR_LINE_WIDTH", "1",
     "Contour line width (integer)."},
    {16046, "QL_PC_PA_CONTOUR_SINGLE_COLOR", "<255,255,255>",
     "The contour single color (byte color, red, green, blue <0..255>)."},
    {16047, "QL_PC_PA_ALL_UNDEFINED_COLOR", "<255,255,255>",
     "The all undefined color (byte color, red, green, blue <0..255>)."},
    {16048, "QL_PB_PA_DRAW_VECTORS", "QL_TRUE",
     "Draw vectors (QL_TRUE) or not (QL_FALSE)."},
    {16049, "QL_PB_PA_DRAW_VECTOR_ARROW_HEADS", "QL_TRUE",
     "Draw vector arrow heads (QL_TRUE) or not (QL_FALSE)."},
    {16052, "QL_PB_PA_VECTORS_NODE_AVERAGE", "QL_FALSE",
     "Vectors node average: on (QL_TRUE) or off (QL_FALSE)."},
    {16100, "QL_PB_PA_TX_ENABLE_TM", "QL_FALSE",
     "Texture enable texture mapping: on (QL_TRUE) or off (QL_FALSE)."},
    {16101, "QL_PB_PA_TX_ENVIRONMENTMAPPING", "QL_FALSE",
     "Texture environmentmapping: on (QL_TRUE) or off (QL_FALSE)."},
    {16102, "QL_PB_PA_TX_TEXTURE_DECAL", "QL_FALSE",
     "Texture texture decal: on (QL_TRUE) or off (QL_FALSE)."},
    {16103, "QL_PB_PA_TX_FILTER_NEAREST", "QL_FALSE",
     "Texture filter nearest: on (QL_TRUE) or off (QL_FALSE)."},
    {16104, "QL_PB_PA_TX_TEXTURE_TILE", "QL_FALSE",
     "Texture texture tile: on (QL_TRUE) or off (QL_FALSE)."},
    {16105, "QL_PF_PA_TX_TILE_FACTOR", "1.0",
     "Texture tile factor (float)."},
    {16106, "QL_PS_PA_TX_TEXTURE_IMAGE_NAME", "",
     "The texture texture image name (text)."},
    {16107, "QL_PI_PA_TX_TEXTURE_PLANE", "0",
     "Texture texture plane (integer)."},
    {16108, "QL_PB_PA_TX_KEEP_TEXTURE_ASPECT", "QL_FALSE",
     "Texture keep texture aspect: on (QL_TRUE) or off (QL_FALSE)."},
    {16109, "QL_PV_PA_TX_TEXTURE_MODEL_SCALE", "<1,1,1>",
     "The texture texture model scale as a vector (x, y, z)."},
    {16110, "QL_PB_PA_TX_AUTO_MODEL_SCALE", "QL_FALSE",
     "Texture auto model scale: on (QL_TRUE) or off (QL_FALSE)."},
    {16111, "QL_PV_PA_TX_TEXTURE_COORD_BOX_MIN", "QL_UNDEFINED_VECTOR",
     "The texture texture coord box minimum as a vector (x, y, z)."},
    {16112, "QL_PV_PA_TX_TEXTURE_COORD_BOX_MAX", "QL_UNDEFINED_VECTOR",
     "The texture texture coord box maximum as a vector (x, y, z)."},
    {16113, "QL_PB_PA_TX_AUTO_COORD_BOX", "QL_FALSE",
     "Texture auto coord box: on (QL_TRUE) or off (QL_FALSE)."},
    {16114, "QL_PF_PA_TX_TEXTURE_IMAGE_SCALE_I", "1.0",
     "Texture texture image scale I (float)."},
    {16115, "QL_PF_PA_TX_TEXTURE_IMAGE_SCALE_J", "1.0",
     "Texture texture image scale J (float)."},
    {16116, "QL_PB_PA_TX_AUTO_IMAGE_SCALE", "QL_FALSE",
     "Texture auto image scale: on (QL_TRUE) or off (QL_FALSE)."},
    {17001, "QL_PB_MI_ENABLE_MIRRORING", "QL_TRUE",
     "Enable mirroring (QL_TRUE) or not (QL_FALSE)."},
    {17002, "QL_PB_MI_REFLECTIVE_SYMMETRY", "QL_FALSE",
     "Reflective symmetry: on (QL_TRUE) or off (QL_FALSE)."},
    {17003, "QL_PI_MI_NUM_PASSES", "0",
     "Number of passes (integer)."},
    {17004, "QL_PB_MI_SHOW_PLANE_1", "QL_TRUE",
     "Show plane 1 (QL_TRUE) or not (QL_FALSE)."},
    {17005, "QL_PB_MI_SHOW_PLANE_2", "QL_TRUE",
     "Show plane 2 (QL_TRUE) or not (QL_FALSE)."},
    {17006, "QL_PF_MI_PLANE_1_A", "0.0",
     "Plane 1 A (float)."},
    {17007, "QL_PF_MI_PLANE_1_B", "0.0",
     "Plane 1 B (float)."},
    {17008, "QL_PF_MI_PLANE_1_C", "0.0",
     "Plane 1 C (float)."},
    {17009, "QL_PF_MI_PLANE_1_D", "0.0",
     "Plane 1 D (float)."},
    {17010, "QL_PF_MI_PLANE_2_A", "0.0",
     "Plane 2 A (float)."},
    {17011, "QL_PF_MI_PLANE_2_B", "0.0",
     "Plane 2 B (float)."},
    {17012, "QL_PF_MI_PLANE_2_C", "0.0",
     "Plane 2 C (float)."},
    {17013, "QL_PF_MI_PLANE_2_D", "0.0",
     "Plane 2 D (float)."},
    {17014, "QL_PV_MI_ORIETATION_PLANE_1", "QL_UNDEFINED_VECTOR",
     "The orientation plane 1 as a vector (x, y, z)."},
    {17015, "QL_PV_MI_ORIETATION_PLANE_2", "QL_UNDEFINED_VECTOR",
     "The orientation plane 2 as a vector (x, y, z)."},
    {17016, "QL_PF_MI_ARROW_SIZE", "0.0",
     "Arrow size (float)."},
    {17017, "QL_PF_MI_MASTER_PLANE_A", "0.0",
     "Master plane A (float)."},
    {17018, "QL_PF_MI_MASTER_PLANE_B", "0.0",
     "Master plane B (float)."},
    {17019, "QL_PF_MI_MASTER_PLANE_C", "0.0",
     "Master plane C (float)."},
    {17020, "QL_PF_MI_MASTER_PLANE_D", "0.0",
     "Master plane D (float)."},
    {17021, "QL_PB_MI_SHOW_MASTER_PLANE", "QL_TRUE",
     "Show master plane (QL_TRUE) or not (QL_FALSE)."},
    {19001, "QL_PS_QL_TEXT", "",
     "The text (text)."},
    {19002, "QL_PB_QL_VISIBLE", "QL_TRUE",
     "Visible: on (QL_TRUE) or off (QL_FALSE)."},
    {19003, "QL_PC_QL_TEXT_COLOR", "WHITE",
     "The text color (byte color, red, green, blue <0..255>)."},
    {19004, "QL_PI_QL_POSITION_BASE", "0",
     "Position base. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {19005, "QL_PI_QL_POSITION_OFFSET_X", "0",
     "Position offset X (integer)."},
    {19006, "QL_PI_QL_POSITION_OFFSET_Y", "0",
     "Position offset Y (integer)."},
    {19007, "QL_PB_QL_DRAW_BACKGROUND", "QL_TRUE",
     "Draw background (QL_TRUE) or not (QL_FALSE)."},
    {19008, "QL_PT_QL_BACKGROUND_COLOR", "<1,0,1,1>",
     "The RGBA color of the background. The three first values are red, green, blue <0..1>. The fourth is the alpha (transparency) value <0..1>"},
    {19009, "QL_PB_QL_DRAW_BORDER", "QL_TRUE",
     "Draw border (QL_TRUE) or not (QL_FALSE)."},
    {19010, "QL_PC_QL_BORDER_COLOR", "<255,255,255>",
     "The border color (byte color, red, green, blue <0..255>)."},
    {19011, "QL_PI_QL_FONT_TYPE", "0",
     "Font type. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {19012, "QL_PI_QL_TEXT_MARGIN", "0",
     "Text margin (integer)."},
    {19013, "QL_PI_QL_LINE_SPACING", "0",
     "Line spacing (integer)."},
    {20001, "QL_PS_AN_NAME", "",
     "The name (text)."},
    {20002, "QL_PI_AN_CATEGORY_ID", "-1",
     "Category ID (integer)."},
    {20003, "QL_PB_AN_VISIBLE", "QL_TRUE",
     "Visible: on (QL_TRUE) or off (QL_FALSE)."},
    {20004, "QL_PI_AN_LABEL_FONT", "0",
     "Label font (integer)."},
    {20005, "QL_PB_AN_LABEL_DRAW_BACKGROUND", "QL_FALSE",
     "Label draw background: on (QL_TRUE) or off (QL_FALSE)."},
    {20006, "QL_PC_AN_LABEL_TEXT_COLOR", "WHITE",
     "The label text color (byte color, red, green, blue <0..255>)."},
    {20007, "QL_PC_AN_LABEL_BACKGROUND_COLOR", "<0,0,0>",
     "The label background color (byte color, red, green, blue <0..255>)."},
    {20008, "QL_PC_AN_LABEL_BORDER_COLOR", "<255,255,255>",
     "The label border color (byte color, red, green, blue <0..255>)."},
    {20009, "QL_PC_AN_LABEL_MARKER_COLOR", "<255,255,255>",
     "The label marker color (byte color, red, green, blue <0..255>)."},
    {20010, "QL_PS_AN_COMMENT", "",
     "The comment (text)."},
    {20011, "QL_PS_AN_HYPERLINK", "",
     "The hyperlink (text)."},
    {20012, "QL_PS_AN_TIMESTR_CREATE", "",
     "The time string create (text)."},
    {20013, "QL_PB_AN_LABEL_ALWAYS_SHOW", "QL_TRUE",
     "Label always show: on (QL_TRUE) or off (QL_FALSE)."},
    {20015, "QL_PI_AN_NOTE_ANC_TYPE", "0",
     "Note anchor type. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {20016, "QL_PA_AN_NOTE_ANC_PART_ITEM", "<-1,-1,-1,-1,-1,0>",
     "<Model ID, State ID, Geometry ID, Part ID, Item Index, Item sub index (only for ELEMENT_NODE)>. Specify which item to get position from (not applicable to 2D/3D coordinate)"},
    {20017, "QL_PV_AN_NOTE_ANC_POSITION", "QL_UNDEFINED_VECTOR",
     "The note anchor position as a vector (x, y, z)."},
    {20018, "QL_PI_AN_NOTE_NOTE_TYPE", "0",
     "Note note type. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {20019, "QL_PS_AN_NOTE_TEXT", "",
     "The note text (text)."},
    {20030, "QL_PI_AN_DIST_ANCSTART_TYPE", "0",
     "Distance start anchor type. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {20031, "QL_PA_AN_DIST_ANCSTART_PART_ITEM", "<-1,-1,-1,-1,-1,0>",
     "<Model ID, State ID, Geometry ID, Part ID, Item Index, Item sub index (only for ELEMENT_NODE)>. The part item of the distance start anchor."},
    {20032, "QL_PV_AN_DIST_ANCSTART_POSITION", "QL_UNDEFINED_VECTOR",
     "The distance start anchor position as a vector (x, y, z)."},
    {20033, "QL_PI_AN_DIST_ANCEND_TYPE", "0",
     "Distance end anchor type. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {20034, "QL_PA_AN_DIST_ANCEND_PART_ITEM", "<-1,-1,-1,-1,-1,0>",
     "<Model ID, State ID, Geometry ID, Part ID, Item Index, Item sub index (only for ELEMENT_NODE)>. The part item of the distance end anchor."},
    {20035, "QL_PV_AN_DIST_ANCEND_POSITION", "QL_UNDEFINED_VECTOR",
     "The distance end anchor position as a vector (x, y, z)."},
    {20036, "QL_PB_AN_DIST_SHOW_DISTANCE", "QL_FALSE",
     "Distance show distance: on (QL_TRUE) or off (QL_FALSE)."},
    {20037, "QL_PB_AN_DIST_SHOW_DISTANCE_COMP", "QL_FALSE",
     "Distance show distance components: on (QL_TRUE) or off (QL_FALSE)."},
    {20038, "QL_PB_AN_DIST_DRAW_LINE", "QL_FALSE",
     "Distance draw line: on (QL_TRUE) or off (QL_FALSE)."},
    {20039, "QL_PB_AN_DIST_DRAW_START_AND_END", "QL_FALSE",
     "Distance draw start and end: on (QL_TRUE) or off (QL_FALSE)."},
    {20040, "QL_PB_AN_DIST_FORCE_DISPLAY", "QL_FALSE",
     "Distance force display: on (QL_TRUE) or off (QL_FALSE)."},
    {20041, "QL_PC_AN_DIST_LINE_COLOR", "<255,255,255>",
     "The distance line color (byte color, red, green, blue <0..255>)."},
    {20042, "QL_PC_AN_DIST_START_POINT_COLOR", "<255,255,255>",
     "The distance start point color (byte color, red, green, blue <0..255>)."},
    {20043, "QL_PC_AN_DIST_END_POINT_COLOR", "<255,255,255>",
     "The distance end point color (byte color, red, green, blue <0..255>)."},
    {20044, "QL_PS_AN_DIST_PREFIX_STRING", "",
     "The distance prefix string (text)."},
    {20045, "QL_PS_AN_DIST_POSTFIX_STRING", "",
     "The distance postfix string (text)."},
    {20060, "QL_PS_AN_LINE_TEXT", "",
     "The line text (text)."},
    {20062, "QL_PI_AN_LINE_LINE_WIDTH", "1",
     "Line line width (integer)."},
    {20063, "QL_PI_AN_LINE_ANCSTART_TYPE", "0",
     "Line start anchor type. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {20064, "QL_PA_AN_LINE_ANCSTART_PART_ITEM", "<-1,-1,-1,-1,-1,0>",
     "<Model ID, State ID, Geometry ID, Part ID, Item Index, Item sub index (only for ELEMENT_NODE)>. The part item of the line start anchor."},
    {20065, "QL_PV_AN_LINE_ANCSTART_POSITION", "QL_UNDEFINED_VECTOR",
     "The line start anchor position as a vector (x, y, z)."},
    {20066, "QL_PI_AN_LINE_ANCEND_TYPE", "0",
     "Line end anchor type. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {20067, "QL_PA_AN_LINE_ANCEND_PART_ITEM", "<-1,-1,-1,-1,-1,0>",
     "<Model ID, State ID, Geometry ID, Part ID, Item Index, Item sub index (only for ELEMENT_NODE)>. The part item of the line end anchor."},
    {20068, "QL_PV_AN_LINE_ANCEND_POSITION", "QL_UNDEFINED_VECTOR",
     "The line end anchor position as a vector (x, y, z)."},
    {20090, "QL_PI_AN_ANGLE_ANCSTART_TYPE", "0",
     "Angle start anchor type. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {20091, "QL_PA_AN_ANGLE_ANCSTART_PART_ITEM", "<-1,-1,-1,-1,-1,0>",
     "<Model ID, State ID, Geometry ID, Part ID, Item Index, Item sub index (only for ELEMENT_NODE)>. The part item of the angle start anchor."},
    {20092, "QL_PV_AN_ANGLE_ANCSTART_POSITION", "QL_UNDEFINED_VECTOR",
     "The angle start anchor position as a vector (x, y, z)."},
    {20093, "QL_PI_AN_ANGLE_ANCCENTER_TYPE", "0",
     "Angle center anchor type. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {20094, "QL_PA_AN_ANGLE_ANCCENTER_PART_ITEM", "<-1,-1,-1,-1,-1,0>",
     "<Model ID, State ID, Geometry ID, Part ID, Item Index, Item sub index (only for ELEMENT_NODE)>. The part item of the angle center anchor."},
    {20095, "QL_PV_AN_ANGLE_ANCCENTER_POSITION", "QL_UNDEFINED_VECTOR",
     "The angle center anchor position as a vector (x, y, z)."},
    {20096, "QL_PI_AN_ANGLE_ANCEND_TYPE", "0",
     "Angle end anchor type. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {20097, "QL_PA_AN_ANGLE_ANCEND_PART_ITEM", "<-1,-1,-1,-1,-1,0>",
     "<Model ID, State ID, Geometry ID, Part ID, Item Index, Item sub index (only for ELEMENT_NODE)>. The part item of the angle end anchor."},
    {20098, "QL_PV_AN_ANGLE_ANCEND_POSITION", "QL_UNDEFINED_VECTOR",
     "The angle end anchor position as a vector (x, y, z)."},
    {20099, "QL_PB_AN_ANGLE_SHOW_IN_DEGREES", "QL_FALSE",
     "Angle show in degrees: on (QL_TRUE) or off (QL_FALSE)."},
    {20100, "QL_PB_AN_ANGLE_DRAW_LINE", "QL_FALSE",
     "Angle draw line: on (QL_TRUE) or off (QL_FALSE)."},
    {20101, "QL_PB_AN_ANGLE_DRAW_ARC", "QL_FALSE",
     "Angle draw arc: on (QL_TRUE) or off (QL_FALSE)."},
    {20102, "QL_PB_AN_ANGLE_DRAW_MARKERS", "QL_FALSE",
     "Angle draw markers: on (QL_TRUE) or off (QL_FALSE)."},
    {20103, "QL_PB_AN_ANGLE_FORCE_DISPLAY", "QL_FALSE",
     "Angle force display: on (QL_TRUE) or off (QL_FALSE)."},
    {20104, "QL_PI_AN_ANGLE_LINE_WIDTH", "1",
     "Angle line width (integer)."},
    {20105, "QL_PF_AN_ANGLE_ARC_POS", "0.0",
     "Angle arc position (float)."},
    {20106, "QL_PC_AN_ANGLE_LINE_COLOR", "<255,255,255>",
     "The angle line color (byte color, red, green, blue <0..255>)."},
    {20107, "QL_PC_AN_ANGLE_ARC_COLOR", "<255,255,255>",
     "The angle arc color (byte color, red, green, blue <0..255>)."},
    {20108, "QL_PC_AN_ANGLE_START_POINT_COLOR", "<255,255,255>",
     "The angle start point color (byte color, red, green, blue <0..255>)."},
    {20109, "QL_PC_AN_ANGLE_CENTER_POINT_COLOR", "<255,255,255>",
     "The angle center point color (byte color, red, green, blue <0..255>)."},
    {20110, "QL_PC_AN_ANGLE_END_POINT_COLOR", "<255,255,255>",
     "The angle end point color (byte color, red, green, blue <0..255>)."},
    {20111, "QL_PS_AN_ANGLE_PREFIX_STRING", "",
     "The angle prefix string (text)."},
    {20112, "QL_PS_AN_ANGLE_POSTFIX_STRING", "",
     "The angle postfix string (text)."},
    {21001, "QL_PS_EP_TITLE", "",
     "The title (text)."},
    {21002, "QL_PS_EP_X_AXIS_TITLE", "",
     "The X axis title (text)."},
    {21003, "QL_PS_EP_Y_AXIS_TITLE", "",
     "The Y axis title (text)."},
    {21004, "QL_PF_EP_X_MIN", "QL_UNDEFINED_FLOAT",
     "X minimum (float)."},
    {21005, "QL_PF_EP_X_MAX", "QL_UNDEFINED_FLOAT",
     "X maximum (float)."},
    {21006, "QL_PF_EP_Y_MIN", "QL_UNDEFINED_FLOAT",
     "Y minimum (float)."},
    {21007, "QL_PF_EP_Y_MAX", "QL_UNDEFINED_FLOAT",
     "Y maximum (float)."},
    {21008, "QL_PB_EP_SHOW_CURVE_LEGEND", "QL_TRUE",
     "Show curve legend (QL_TRUE) or not (QL_FALSE)."},
    {21009, "QL_PB_EP_SHOW_MARKER_LINES", "QL_TRUE",
     "Show marker lines (QL_TRUE) or not (QL_FALSE)."},
    {21010, "QL_PI_EP_BACKGROUND_ALPHA", "0",
     "Background alpha (integer)."},
    {21011, "QL_PB_EP_RELATIVE_PLACEMENT", "QL_TRUE",
     "Relative placement: on (QL_TRUE) or off (QL_FALSE)."},
    {21012, "QL_PF_EP_POS_BOTTOM", "0.0",
     "Position bottom (float)."},
    {21013, "QL_PF_EP_POS_LEFT", "0.0",
     "Position left (float)."},
    {21014, "QL_PF_EP_POS_TOP", "0.0",
     "Position top (float)."},
    {21015, "QL_PF_EP_POS_RIGHT", "0.0",
     "Position right (float)."},
    {21016, "QL_PC_EP_BACKGROUND_COLOR", "<0,0,0>",
     "The background color (byte color, red, green, blue <0..255>)."},
    {21017, "QL_PC_EP_TEXT_COLOR", "WHITE",
     "The text color (byte color, red, green, blue <0..255>)."},
    {21018, "QL_PC_EP_AXES_COLOR", "<255,255,255>",
     "The axes color (byte color, red, green, blue <0..255>)."},
    {21019, "QL_PC_EP_AXES_TEXT_COLOR", "WHITE",
     "The axes text color (byte color, red, green, blue <0..255>)."},
    {21020, "QL_PC_EP_AXES_GRIDLINES_COLOR", "<255,255,255>",
     "The axes grid lines color (byte color, red, green, blue <0..255>)."},
    {21021, "QL_PC_EP_CURVELEGEND_BACKGROUND_COLOR", "<0,0,0>",
     "The curve legend background color (byte color, red, green, blue <0..255>)."},
    {21022, "QL_PC_EP_CURVELEGEND_TEXT_COLOR", "WHITE",
     "The curve legend text color (byte color, red, green, blue <0..255>)."},
    {22001, "QL_PS_EC_NAME", "",
     "The name (text)."},
    {22002, "QL_PC_EC_LINE_COLOR", "<255,255,255>",
     "The line color (byte color, red, green, blue <0..255>)."},
    {22003, "QL_PI_EC_POINT_MARKER_TYPE", "0",
     "Point marker type. An integer code of the viewer (see the viewer documentation for the legal values)."},
    {22004, "QL_PI_EC_2DPLOT_BLOCK_ID", "-1",
     "Block Id of the 2DPlotDataBlock QLMx block with the data for the curve"},
    {22005, "QL_PI_EC_2DPLOT_VARIABLE_IDX_X", "0",
     "2D plot variable index X (integer)."},
    {22006, "QL_PI_EC_2DPLOT_VARIABLE_IDX_Y", "0",
     "2D plot variable index Y (integer)."},
    {22007, "QL_PC_EC_POINT_MARKER_COLOR", "<254,254,254>",
     "Point marker color"},
};

static_assert(sizeof(kCatalogue) / sizeof(kCatalogue[0]) == QL_NUM_CATALOGUE_PROPERTIES);

}  // namespace

const QLPropertyCatalogueEntry* QLGetPropertyCatalogue(int* piNumEntries) {
  if (piNumEntries) *piNumEntries = QL_NUM_CATALOGUE_PROPERTIES;
  return kCatalogue;
}

void QLDefineAllPropertyIDs() {
  QLDefinePropertyID(QL_PI_USER_PROPERTY_BASE);
  QLDefinePropertyID(QL_PS_VS_VIEW_TITLE);
  QLDefinePropertyID(QL_PB_VS_SHOW_TITLE);
  QLDefinePropertyID(QL_PB_VS_PERSPECTIVE_PROJECTION);
  QLDefinePropertyID(QL_PB_VS_AUTO_CLIP);
  QLDefinePropertyID(QL_PF_VS_CLIP_FRONT);
  QLDefinePropertyID(QL_PF_VS_CLIP_BACK);
  QLDefinePropertyID(QL_PV_VS_MODEL_SCALE_FACTORS);
  QLDefinePropertyID(QL_PB_VS_SHOW_DESCRIPTION);
  QLDefinePropertyID(QL_PB_VS_SHOW_LEGEND);
  QLDefinePropertyID(QL_PB_VS_SHOW_ROTATION_POINT);
  QLDefinePropertyID(QL_PB_VS_SHOW_STATE_INFO);
  QLDefinePropertyID(QL_PI_VS_STATE_INFO_TYPE);
  QLDefinePropertyID(QL_PI_VS_MOVE_AS_MODE);
  QLDefinePropertyID(QL_PB_VS_VIEW_FRUSTUM_CULLING);
  QLDefinePropertyID(QL_PB_VS_DISTANCE_CULLING);
  QLDefinePropertyID(QL_PB_VS_PART_PIXEL_SIZE_CULLING);
  QLDefinePropertyID(QL_PB_VS_USE_PART_LOD);
  QLDefinePropertyID(QL_PS_VS_VIEW_DESCRIPTION);
  QLDefinePropertyID(QL_PB_VS_SHOW_FRAME_NUMBER);
  QLDefinePropertyID(QL_PB_VS_IB_SHOW);
  QLDefinePropertyID(QL_PB_VS_IB_SHOW_APP_NAME);
  QLDefinePropertyID(QL_PB_VS_IB_SHOW_VIEW_TITLE);
  QLDefinePropertyID(QL_PB_VS_IB_SHOW_MODEL_NAMES);
  QLDefinePropertyID(QL_PB_VS_IB_SHOW_CUSTOM_1);
  QLDefinePropertyID(QL_PB_VS_IB_SHOW_CUSTOM_2);
  QLDefinePropertyID(QL_PB_VS_IB_SHOW_RESULT_NAMES);
  QLDefinePropertyID(QL_PB_VS_IB_SHOW_RESULT_INFO);
  QLDefinePropertyID(QL_PB_VS_IB_TRANSPARENT);
  QLDefinePropertyID(QL_PI_VS_IB_WIDTH);
  QLDefinePropertyID(QL_PB_VS_IB_AUTO_WIDTH);
  QLDefinePropertyID(QL_PS_VS_IB_CUSTOM_1);
  QLDefinePropertyID(QL_PS_VS_IB_CUSTOM_2);
  QLDefinePropertyID(QL_PB_VS_IB_USER_MODE);
  QLDefinePropertyID(QL_PB_VS_IB_USER_MODE_D_AND_T);
  QLDefinePropertyID(QL_PB_VS_IB_SHOW_IDS);
  QLDefinePropertyID(QL_PB_VS_IB_SHOW_DATABASE_NAME);
  QLDefinePropertyID(QL_PB_VS_IB_SHOW_ANALYSIS_TITLE);
  QLDefinePropertyID(QL_PB_VS_RS_DITHERING);
  QLDefinePropertyID(QL_PB_VS_RS_USE_ZBUFFER);
  QLDefinePropertyID(QL_PB_VS_RS_POLYGON_OFFSET);
  QLDefinePropertyID(QL_PB_VS_RS_DRAW_LINES_OAAT);
  QLDefinePropertyID(QL_PB_VS_RS_FAST_TRANSPARENT);
  QLDefinePropertyID(QL_PB_VS_RS_BYTE_NORMALS);
  QLDefinePropertyID(QL_PB_VS_RS_AUTO_DETECT_RENDERER);
  QLDefinePropertyID(QL_PB_VS_DS_SMOOTH_LINES);
  QLDefinePropertyID(QL_PB_VS_DS_SMOOTH_POINTS);
  QLDefinePropertyID(QL_PF_VS_DS_MESH_FACTOR);
  QLDefinePropertyID(QL_PF_VS_DS_VEC_AND_LABEL_LIFT_F);
  QLDefinePropertyID(QL_PC_VS_DS_MESH_COLOR);
  QLDefinePropertyID(QL_PC_VS_DS_OUTLINE_MESH_COLOR);
  QLDefinePropertyID(QL_PC_VS_DS_TEXT_COLOR);
  QLDefinePropertyID(QL_PF_VS_DS_VISUAL_PRIORITY_F);
  QLDefinePropertyID(QL_PB_VS_DS_HIDDEN_LINE_OBSCURE);
  QLDefinePropertyID(QL_PB_VS_AX_SHOW_FIXED);
  QLDefinePropertyID(QL_PB_VS_AX_SHOW_ORIGIN);
  QLDefinePropertyID(QL_PI_VS_AX_FIXED_ANCHOR);
  QLDefinePropertyID(QL_PI_VS_AX_FIXED_ANCHOR_OFFSET_X);
  QLDefinePropertyID(QL_PI_VS_AX_FIXED_ANCHOR_OFFSET_Y);
  QLDefinePropertyID(QL_PI_VS_AX_FIXED_ANCHOR_SIZE_X);
  QLDefinePropertyID(QL_PI_VS_AX_FIXED_ANCHOR_SIZE_Y);
  QLDefinePropertyID(QL_PB_VS_AX_DIM_INWARD_AXIS);
  QLDefinePropertyID(QL_PV_VS_AX_ORIGIN);
  QLDefinePropertyID(QL_PF_VS_AX_ORIGIN_AXIS_SIZE);
  QLDefinePropertyID(QL_PB_VS_AX_WITH_ORIGIN_SPHERE);
  QLDefinePropertyID(QL_PV_VS_AX_X_AXIS);
  QLDefinePropertyID(QL_PV_VS_AX_Y_AXIS);
  QLDefinePropertyID(QL_PV_VS_AX_Z_AXIS);
  QLDefinePropertyID(QL_PS_VS_AX_X_AXIS_NAME);
  QLDefinePropertyID(QL_PS_VS_AX_Y_AXIS_NAME);
  QLDefinePropertyID(QL_PS_VS_AX_Z_AXIS_NAME);
  QLDefinePropertyID(QL_PC_VS_AX_X_AXIS_COLOR);
  QLDefinePropertyID(QL_PC_VS_AX_Y_AXIS_COLOR);
  QLDefinePropertyID(QL_PC_VS_AX_Z_AXIS_COLOR);
  QLDefinePropertyID(QL_PF_VS_AX_AXIS_ARROW_SIZE);
  QLDefinePropertyID(QL_PB_VS_AX_FIXED_DRAW_3D);
  QLDefinePropertyID(QL_PB_VS_AX_ORIGIN_DRAW_3D);
  QLDefinePropertyID(QL_PF_VS_AX_FIXED3D_CYL_REL_RAD);
  QLDefinePropertyID(QL_PF_VS_AX_FIXED3D_CONE_REL_RAD);
  QLDefinePropertyID(QL_PF_VS_AX_FIXED3D_HEAD_REL_LEN);
  QLDefinePropertyID(QL_PF_VS_AX_ORIGIN3D_CYL_REL_RAD);
  QLDefinePropertyID(QL_PF_VS_AX_ORIGIN3D_CONE_REL_RAD);
  QLDefinePropertyID(QL_PF_VS_AX_ORIGIN3D_HEAD_REL_LEN);
  QLDefinePropertyID(QL_PI_VS_AX_ORIGIN_MAX_TICKS);
  QLDefinePropertyID(QL_PB_VS_FG_ENABLE_FOG);
  QLDefinePropertyID(QL_PI_VS_FG_FOG_MODE);
  QLDefinePropertyID(QL_PF_VS_FG_LIN_FOG_START);
  QLDefinePropertyID(QL_PF_VS_FG_LIN_FOG_RANGE);
  QLDefinePropertyID(QL_PB_VS_FG_LIN_FOG_EXTENDS);
  QLDefinePropertyID(QL_PF_VS_FG_EXP_FOG_DENSITY);
  QLDefinePropertyID(QL_PC_VS_FG_FOG_COLOR);
  QLDefinePropertyID(QL_PB_VS_FG_FOG_COLOR_USE_BKGRD);
  QLDefinePropertyID(QL_PB_VS_LO_LOGO_SHOW);
  QLDefinePropertyID(QL_PG_VS_LO_LOGO_IMAGE);
  QLDefinePropertyID(QL_PI_VS_LO_LOGO_POSITION);
  QLDefinePropertyID(QL_PF_VS_LO_LOGO_XSCALE);
  QLDefinePropertyID(QL_PF_VS_LO_LOGO_YSCALE);
  QLDefinePropertyID(QL_PI_VS_LO_LOGO_XOFFSET);
  QLDefinePropertyID(QL_PI_VS_LO_LOGO_YOFFSET);
  QLDefinePropertyID(QL_PF_VS_LO_LOGO_ALPHA);
  QLDefinePropertyID(QL_PB_VS_SH_SHOW);
  QLDefinePropertyID(QL_PI_VS_SH_TYPE);
  QLDefinePropertyID(QL_PC_VS_SH_COLOR);
  QLDefinePropertyID(QL_PF_VS_SH_FIXED_DISTANCE);
  QLDefinePropertyID(QL_PB_VS_SH_CLIP_MODEL);
  QLDefinePropertyID(QL_PB_VS_SH_CLIP_SHADOWMODEL);
  QLDefinePropertyID(QL_PB_VS_SH_OVERLAY_MODEL_ON_SHADOW);
  QLDefinePropertyID(QL_PS_VS_IB_CUSTOMTEXT);
  QLDefinePropertyID(QL_PI_BG_TYPE);
  QLDefinePropertyID(QL_PC_BG_EMPTY_VIEW_COLOR);
  QLDefinePropertyID(QL_PC_BG_CENTER_COLOR);
  QLDefinePropertyID(QL_PC_BG_TOP_LEFT_COLOR);
  QLDefinePropertyID(QL_PC_BG_TOP_RIGHT_COLOR);
  QLDefinePropertyID(QL_PC_BG_BOTTOM_LEFT_COLOR);
  QLDefinePropertyID(QL_PC_BG_BOTTOM_RIGHT_COLOR);
  QLDefinePropertyID(QL_PI_AC_NUM_ANIMATION_FRAMES);
  QLDefinePropertyID(QL_PB_AC_ANIMATION_RUNNING);
  QLDefinePropertyID(QL_PI_AC_ANIMATION_DIR);
  QLDefinePropertyID(QL_PB_AC_CYCLE);
  QLDefinePropertyID(QL_PB_AC_PARTICLE_ANIMATION);
  QLDefinePropertyID(QL_PI_AC_FIRST_FRAME_DELAY);
  QLDefinePropertyID(QL_PI_AC_LAST_FRAME_DELAY);
  QLDefinePropertyID(QL_PI_AC_FRAME_CHANGE_DELAY);
  QLDefinePropertyID(QL_PI_AF_FRAME_SET_INDEX);
  QLDefinePropertyID(QL_PI_AF_FRAME_INDEX);
  QLDefinePropertyID(QL_PI_AF_NUM_PARTICLE_STEPS);
  QLDefinePropertyID(QL_PI_AF_FRAME_SET_ID);
  QLDefinePropertyID(QL_PM_NS_NAVIGATION_MATRIX);
  QLDefinePropertyID(QL_PF_NS_ROTATE_SENSITIVITY_FACTOR);
  QLDefinePropertyID(QL_PF_NS_ZOOM_FACTOR);
  QLDefinePropertyID(QL_PB_NS_ALLOW_ZOOM);
  QLDefinePropertyID(QL_PB_NS_ALLOW_WALK);
  QLDefinePropertyID(QL_PB_NS_ALLOW_PAN);
  QLDefinePropertyID(QL_PB_NS_ALLOW_ROTATION);
  QLDefinePropertyID(QL_PV_NS_ROTATION_POINT);
  QLDefinePropertyID(QL_PV_NS_EYE_POINT);
  QLDefinePropertyID(QL_PV_NS_VIEW_REF_POINT);
  QLDefinePropertyID(QL_PV_NS_UP_VECTOR);
  QLDefinePropertyID(QL_PF_NS_WALK_SENSITIVITY_FACTOR);
  QLDefinePropertyID(QL_PI_LT_LIGHT_CONFIG_TYPE);
  QLDefinePropertyID(QL_PF_LT_AMBIENT_INT);
  QLDefinePropertyID(QL_PF_LT_BH_DIFFUSE_INT);
  QLDefinePropertyID(QL_PF_LT_BH_SPECULAR_INT);
  QLDefinePropertyID(QL_PF_LT_SH_HEAD_DIFFUSE_INT);
  QLDefinePropertyID(QL_PF_LT_SH_HEAD_SPECULAR_INT);
  QLDefinePropertyID(QL_PV_LT_SH_SUN_DIRECTION);
  QLDefinePropertyID(QL_PF_LT_SH_SUN_DIFFUSE_INT);
  QLDefinePropertyID(QL_PF_LT_SH_SUN_SPECULAR_INT);
  QLDefinePropertyID(QL_PF_LT_MH_PRIMARY_INT);
  QLDefinePropertyID(QL_PF_LT_MH_FILL_FACTOR);
  QLDefinePropertyID(QL_PF_LT_MH_HEAD_FACTOR);
  QLDefinePropertyID(QL_PF_LT_MH_PRIMARY_ELEVATION);
  QLDefinePropertyID(QL_PF_LT_MH_PRIMARY_AZIMUTH);
  QLDefinePropertyID(QL_PF_LT_MH_FILL_ELEVATION);
  QLDefinePropertyID(QL_PF_LT_MH_FILL_AZIMUTH);
  QLDefinePropertyID(QL_PF_FS_OUTLINE_CREASE_ANGLE);
  QLDefinePropertyID(QL_PF_FS_NORMAL_EDGE_THRESHOLD);
  QLDefinePropertyID(QL_PB_FS_SHOW_UNDEFORMED_MODEL);
  QLDefinePropertyID(QL_PC_FS_UNDEFORMED_COLOR);
  QLDefinePropertyID(QL_PB_FS_SHOW_BOUNDING_BOX);
  QLDefinePropertyID(QL_PB_FS_SHOW_BBOX_ANNOTATIONS);
  QLDefinePropertyID(QL_PC_FS_BOUNDING_BOX_COLOR);
  QLDefinePropertyID(QL_PI_FS_MAX_NUM_LABELS_TO_DRAW);
  QLDefinePropertyID(QL_PI_FS_MAX_NUM_LABELS_TO_SORT);
  QLDefinePropertyID(QL_PI_FS_PART_HIGHLIGHT_MODE);
  QLDefinePropertyID(QL_PV_FS_USER_BOUNDING_BOX_MIN);
  QLDefinePropertyID(QL_PV_FS_USER_BOUNDING_BOX_MAX);
  QLDefinePropertyID(QL_PI_FS_MIN_NUM_PIXELS_PARTBB_CULL);
  QLDefinePropertyID(QL_PI_FS_MIN_NUM_LEGEND_ROWS);
  QLDefinePropertyID(QL_PB_FS_LEGENDS_LEFT_SIDE_ONLY);
  QLDefinePropertyID(QL_PB_SA_AUTO_FULL_RANGE);
  QLDefinePropertyID(QL_PB_SA_FILTER);
  QLDefinePropertyID(QL_PB_SA_SHOW_FILTER_RANGE);
  QLDefinePropertyID(QL_PB_SA_INVERTED_FILTERING);
  QLDefinePropertyID(QL_PF_SA_VISIBLE_RANGE_MIN);
  QLDefinePropertyID(QL_PF_SA_VISIBLE_RANGE_MAX);
  QLDefinePropertyID(QL_PB_SA_SHOW_MIN_MAX);
  QLDefinePropertyID(QL_PB_SA_COMPUTE_MIN_MAX_VIS_ITEMS);
  QLDefinePropertyID(QL_PI_SA_NUM_CONTOUR_LEVELS);
  QLDefinePropertyID(QL_PB_SA_FILTER_PARTS_NO_RESULT);
  QLDefinePropertyID(QL_PB_VA_SHOW_VECTORS);
  QLDefinePropertyID(QL_PF_VA_ARROW_SIZE);
  QLDefinePropertyID(QL_PI_VA_LINE_WIDTH);
  QLDefinePropertyID(QL_PI_VA_COLOR_MODE);
  QLDefinePropertyID(QL_PC_VA_VECTOR_COLOR);
  QLDefinePropertyID(QL_PB_VA_SHOW_ONLY_REF_NODES);
  QLDefinePropertyID(QL_PB_VA_AUTO_SCALE);
  QLDefinePropertyID(QL_PF_VA_MAX_VECTOR_MODEL_EXT_RAT);
  QLDefinePropertyID(QL_PB_VA_CLAMP);
  QLDefinePropertyID(QL_PF_VA_CLAMP_RANGE_MIN);
  QLDefinePropertyID(QL_PF_VA_CLAMP_RANGE_MAX);
  QLDefinePropertyID(QL_PB_VA_FILTER);
  QLDefinePropertyID(QL_PF_VA_VISIBLE_RANGE_MIN);
  QLDefinePropertyID(QL_PF_VA_VISIBLE_RANGE_MAX);
  QLDefinePropertyID(QL_PF_VA_NULL_VECTOR_THRESHOLD);
  QLDefinePropertyID(QL_PB_VA_NULL_VECTOR_POINTS);
  QLDefinePropertyID(QL_PI_VA_NULL_VECTOR_POINT_SIZE);
  QLDefinePropertyID(QL_PI_VA_DRAW_SKIP_BY);
  QLDefinePropertyID(QL_PI_VA_DRAW_START_OFFSET);
  QLDefinePropertyID(QL_PI_VA_VECTOR_TYPE);
  QLDefinePropertyID(QL_PF_VA_VECTOR_SCALE_FACTOR);
  QLDefinePropertyID(QL_PB_VA_LOCAL_COORDS);
  QLDefinePropertyID(QL_PI_VA_VECTOR_DRAW_MODE);
  QLDefinePropertyID(QL_PV_VA_DISPLAY_OFFSET_VECTOR);
  QLDefinePropertyID(QL_PI_CL_NUM_LEVELS);
  QLDefinePropertyID(QL_PC_CL_UNDEFINED_COLOR);
  QLDefinePropertyID(QL_PC_CL_BELOW_COLOR);
  QLDefinePropertyID(QL_PC_CL_ABOVE_COLOR);
  QLDefinePropertyID(QL_PI_CL_DRAW_ABOVE_BELOW_COLORS);
  QLDefinePropertyID(QL_PB_CL_DRAW_UNDEFINED_COLOR);
  QLDefinePropertyID(QL_PS_CL_ABOVE_COLOR_TEXT);
  QLDefinePropertyID(QL_PS_CL_BELOW_COLOR_TEXT);
  QLDefinePropertyID(QL_PS_CL_UNDEFINED_COLOR_TEXT);
  QLDefinePropertyID(QL_PI_CL_LEGEND_MODE);
  QLDefinePropertyID(QL_PF_CL_RANGE_MIN);
  QLDefinePropertyID(QL_PF_CL_RANGE_MAX);
  QLDefinePropertyID(QL_PB_CL_TEXTURED_FRINGES);
  QLDefinePropertyID(QL_PS_CL_DESCRIPTION);
  QLDefinePropertyID(QL_PB_CL_AUTO_DESCRIPTION);
  QLDefinePropertyID(QL_PI_CL_MAX_NUM_DRAW_LEVELS);
  QLDefinePropertyID(QL_PI_CL_MAX_NUM_TICKMARKS);
  QLDefinePropertyID(QL_PI_CL_DISPLAY_MODE);
  QLDefinePropertyID(QL_PF_CL_DRAW_POSITION_X);
  QLDefinePropertyID(QL_PF_CL_DRAW_POSITION_Y);
  QLDefinePropertyID(QL_PF_CL_DRAW_SIZE_X);
  QLDefinePropertyID(QL_PF_CL_DRAW_SIZE_Y);
  QLDefinePropertyID(QL_PB_CL_AUTO_PLACEMENT);
  QLDefinePropertyID(QL_PF_CL_SCALE_FIRST_DEGREE_TERM);
  QLDefinePropertyID(QL_PF_CL_SCALE_CONSTANT_TERM);
  QLDefinePropertyID(QL_PB_CL_DRAW_TICKMARKS);
  QLDefinePropertyID(QL_PB_CL_LOGARITHMIC_MODE);
  QLDefinePropertyID(QL_PI_CL_NUM_INTERP_CONT_LEVELS);
  QLDefinePropertyID(QL_PI_CL_LEGEND_COLORING);
  QLDefinePropertyID(QL_PF_CL_MIN_TICK_MARK_TEXT_DIST);
  QLDefinePropertyID(QL_PI_CL_BELOW_ALPHA);
  QLDefinePropertyID(QL_PI_CL_ABOVE_ALPHA);
  QLDefinePropertyID(QL_PB_CL_DRAW_TEXT_CONTRAST_COLOR);
  QLDefinePropertyID(QL_PI_CL_UNDEFINED_ALPHA);
  QLDefinePropertyID(QL_PC_LL_TOP_COLOR);
  QLDefinePropertyID(QL_PC_LL_BOTTOM_COLOR);
  QLDefinePropertyID(QL_PF_LL_RANGE_MIN);
  QLDefinePropertyID(QL_PF_LL_RANGE_MAX);
  QLDefinePropertyID(QL_PF_LL_SIZE);
  QLDefinePropertyID(QL_PB_LL_COLOR_SPECIFIED);
  QLDefinePropertyID(QL_PI_LL_LEVEL_ID);
  QLDefinePropertyID(QL_PS_LL_LEVEL_NAME);
  QLDefinePropertyID(QL_PI_LL_TOP_ALPHA);
  QLDefinePropertyID(QL_PI_LL_BOTTOM_ALPHA);
  QLDefinePropertyID(QL_PF_CS_PLANE_A);
  QLDefinePropertyID(QL_PF_CS_PLANE_B);
  QLDefinePropertyID(QL_PF_CS_PLANE_C);
  QLDefinePropertyID(QL_PF_CS_PLANE_D);
  QLDefinePropertyID(QL_PB_CS_ENABLE_PLANE);
  QLDefinePropertyID(QL_PC_SE_SET_COLOR);
  QLDefinePropertyID(QL_PI_FG_STATE_IDS);
  QLDefinePropertyID(QL_PI_FG_FEM_MODEL_IDS);
  QLDefinePropertyID(QL_PI_FG_VISIBLE_SET_IDS);
  QLDefinePropertyID(QL_PI_FG_ITEM_COLOR_SOURCE);
  QLDefinePropertyID(QL_PI_FG_ITEM_COLOR_SOURCE_ID);
  QLDefinePropertyID(QL_PR_FG_FRINGE_RESULT_ID);
  QLDefinePropertyID(QL_PR_FG_CONTOUR_RESULT_ID);
  QLDefinePropertyID(QL_PI_FG_DISPLACEMENT_RESULT_ID);
  QLDefinePropertyID(QL_PR_FG_VECTOR_RESULT_IDS);
  QLDefinePropertyID(QL_PR_FG_ELEMENT_RESULT_IDS);
  QLDefinePropertyID(QL_PI_FG_VISIBILITY_RESULT_ID);
  QLDefinePropertyID(QL_PI_FG_TRANSFORMATION_RESULT_IDS);
  QLDefinePropertyID(QL_PI_FG_NUM_MODE_SHAPE_FRAMES);
  QLDefinePropertyID(QL_PI_FG_NUM_INTERSTATE_FRAMES);
  QLDefinePropertyID(QL_PI_FG_SET_MODE);
  QLDefinePropertyID(QL_PB_FG_SAME_NORMAL_PER_FACE);
  QLDefinePropertyID(QL_PB_FG_MODE_SHAPE_BOUNCE);
  QLDefinePropertyID(QL_PB_FG_MODE_SHAPE_ONLY_POSITIVE);
  QLDefinePropertyID(QL_PB_FG_REMOVE_INNER_SURFACES);
  QLDefinePropertyID(QL_PI_FG_MODE_SHAPE_INTERPOLATE_SCL);
  QLDefinePropertyID(QL_PS_CP_DESCRIPTION);
  QLDefinePropertyID(QL_PV_CP_POSITION);
  QLDefinePropertyID(QL_PV_CP_NORMAL);
  QLDefinePropertyID(QL_PR_CP_MAP_SCALAR_RES_ID);
  QLDefinePropertyID(QL_PR_CP_MAP_VECTOR_RES_ID);
  QLDefinePropertyID(QL_PB_CP_COMPUTE_GRID);
  QLDefinePropertyID(QL_PF_CP_GRID_SPACING);
  QLDefinePropertyID(QL_PB_CP_RELATIVE_GRID_SPACING);
  QLDefinePropertyID(QL_PF_CP_GRID_OFFSET_I);
  QLDefinePropertyID(QL_PF_CP_GRID_OFFSET_J);
  QLDefinePropertyID(QL_PF_CP_GRID_ROTATION);
  QLDefinePropertyID(QL_PB_CP_VISIBLE_PARTS_ONLY);
  QLDefinePropertyID(QL_PB_CP_SHOW_REG_GRID_LINES);
  QLDefinePropertyID(QL_PB_CP_SHOW_REG_GRID_VECTORS);
  QLDefinePropertyID(QL_PB_CP_SHOW_REG_GRID_LABELS);
  QLDefinePropertyID(QL_PR_CP_CONTOUR_LINES_RES_ID);
  QLDefinePropertyID(QL_PI_CP_ASSOCIATED_CLIP_PLANE_ID);
  QLDefinePropertyID(QL_PB_CP_USE_PER_NODE_SCALAR_RES);
  QLDefinePropertyID(QL_PB_CP_VEC_RES_AS_DISPLACEMENT);
  QLDefinePropertyID(QL_PI_CP_ATTACH_TO_PART_INDEX);
  QLDefinePropertyID(QL_PS_IS_DESCRIPTION);
  QLDefinePropertyID(QL_PF_IS_ISO_SCALAR_VALUE);
  QLDefinePropertyID(QL_PR_IS_ISO_SCALAR_RESULT_ID);
  QLDefinePropertyID(QL_PR_IS_MAP_SCALAR_RESULT_ID);
  QLDefinePropertyID(QL_PR_IS_MAP_VECTOR_RESULT_ID);
  QLDefinePropertyID(QL_PB_IS_VISIBLE_PARTS_ONLY);
  QLDefinePropertyID(QL_PS_PT_DESCRIPTION);
  QLDefinePropertyID(QL_PI_PT_METHOD);
  QLDefinePropertyID(QL_PV_PT_START_POSITION);
  QLDefinePropertyID(QL_PB_PT_FORWARD);
  QLDefinePropertyID(QL_PB_PT_BACKWARD);
  QLDefinePropertyID(QL_PI_PT_MAX_NUM_POINTS);
  QLDefinePropertyID(QL_PR_PT_TRACE_VECTOR_ID);
  QLDefinePropertyID(QL_PR_PT_MAP_SCALAR_RES_ID);
  QLDefinePropertyID(QL_PR_PT_MAP_VECTOR_ID);
  QLDefinePropertyID(QL_PB_PT_TRANSIENT_TRACE);
  QLDefinePropertyID(QL_PF_PT_POINT_ON_SURF_THRESHOLD);
  QLDefinePropertyID(QL_PB_PT_EXTRAPOLATE_OOP);
  QLDefinePropertyID(QL_PI_PT_EXTRAPOLATE_NUM_INTER);
  QLDefinePropertyID(QL_PF_PT_EXTRAPOLATE_RATIO);
  QLDefinePropertyID(QL_PV_PT_START_VELOCITY);
  QLDefinePropertyID(QL_PB_TA_SHOW_TRACE);
  QLDefinePropertyID(QL_PI_TA_DRAW_STYLE);
  QLDefinePropertyID(QL_PB_TA_INCREMENTAL);
  QLDefinePropertyID(QL_PC_TA_COLOR);
  QLDefinePropertyID(QL_PI_TA_LINE_WIDTH);
  QLDefinePropertyID(QL_PI_TA_POINT_SIZE);
  QLDefinePropertyID(QL_PB_TA_FRINGES);
  QLDefinePropertyID(QL_PB_TA_VECTORS);
  QLDefinePropertyID(QL_PB_TA_SHOW_TAIL);
  QLDefinePropertyID(QL_PI_TA_TAIL_DRAW_STYLE);
  QLDefinePropertyID(QL_PF_TA_TAIL_TIME_SPAN);
  QLDefinePropertyID(QL_PC_TA_TAIL_COLOR);
  QLDefinePropertyID(QL_PI_TA_TAIL_LINE_WIDTH);
  QLDefinePropertyID(QL_PI_TA_TAIL_POINT_SIZE);
  QLDefinePropertyID(QL_PB_TA_TAIL_FRINGES);
  QLDefinePropertyID(QL_PB_TA_TAIL_VECTORS);
  QLDefinePropertyID(QL_PB_TA_VECTOR_ARROW_HEADS);
  QLDefinePropertyID(QL_PB_TA_COLOR_VEC_BY_SCALAR);
  QLDefinePropertyID(QL_PF_TA_VECTOR_SCALE_FACTOR);
  QLDefinePropertyID(QL_PB_TA_SHOW_START_POSITION);
  QLDefinePropertyID(QL_PB_TA_SMOOTH_LINES);
  QLDefinePropertyID(QL_PB_TA_DRAW_3D_PRIMITIVES);
  QLDefinePropertyID(QL_PI_TA_EMIT_FACTOR);
  QLDefinePropertyID(QL_PF_TA_FEATURE_SIZE);
  QLDefinePropertyID(QL_PB_TA_SHOW_HALO);
  QLDefinePropertyID(QL_PF_TA_HALO_SIZE);
  QLDefinePropertyID(QL_PF_TA_SMOOTH_FACTOR);
  QLDefinePropertyID(QL_PB_TA_RADIUS_MAPPING);
  QLDefinePropertyID(QL_PB_TA_SHOW_DIRECTION_TEXTURE);
  QLDefinePropertyID(QL_PI_TA_ARROW_REPEAT_FACTOR);
  QLDefinePropertyID(QL_PB_TA_RELATIVE_FEATURE_SIZE);
  QLDefinePropertyID(QL_PF_TA_COMET_LENGTH);
  QLDefinePropertyID(QL_PF_TA_COMET_MIN_WIDTH);
  QLDefinePropertyID(QL_PF_TA_COMET_MAX_WIDTH);
  QLDefinePropertyID(QL_PF_TA_RIBBON_REL_WIDTH);
  QLDefinePropertyID(QL_PF_TA_RIBBON_REL_THICKNESS);
  QLDefinePropertyID(QL_PI_TM_B_INTERPOL_NORM);
  QLDefinePropertyID(QL_PB_TM_B_INTERPOL_ONLY_SURF_VERT);
  QLDefinePropertyID(QL_PI_TM_E_NUM_POINTS_IN_ELT);
  QLDefinePropertyID(QL_PF_TM_M_TIME_STEP);
  QLDefinePropertyID(QL_PF_TM_M_PARTICLE_DENSITY);
  QLDefinePropertyID(QL_PF_TM_M_PARTICLE_RADIUS);
  QLDefinePropertyID(QL_PR_TM_M_FLUID_DENS_RES_ID);
  QLDefinePropertyID(QL_PR_TM_M_FLUID_VISC_RES_ID);
  QLDefinePropertyID(QL_PV_TM_M_GRAVITY);
  QLDefinePropertyID(QL_PT_METHOD_USER_PROP_BASE);
  QLDefinePropertyID(QL_PB_PA_VISIBLE);
  QLDefinePropertyID(QL_PI_PA_DRAW_STYLE);
  QLDefinePropertyID(QL_PB_PA_DISPLACEMENTS);
  QLDefinePropertyID(QL_PB_PA_TRANSFORMATIONS);
  QLDefinePropertyID(QL_PB_PA_SMOOTH);
  QLDefinePropertyID(QL_PB_PA_MESH);
  QLDefinePropertyID(QL_PB_PA_DRAW_NORMALS);
  QLDefinePropertyID(QL_PB_PA_SHOW_REFERENCED_NODES_ONLY);
  QLDefinePropertyID(QL_PI_PA_NODE_LABEL_TYPE);
  QLDefinePropertyID(QL_PI_PA_ELEMENT_LABEL_TYPE);
  QLDefinePropertyID(QL_PB_PA_OUTLINE_MESH);
  QLDefinePropertyID(QL_PB_PA_OUTLINE_MESH_PART_COLOR);
  QLDefinePropertyID(QL_PB_PA_TRANSPARENT);
  QLDefinePropertyID(QL_PB_PA_LIGHTING);
  QLDefinePropertyID(QL_PI_PA_POINT_SIZE);
  QLDefinePropertyID(QL_PI_PA_LINE_WIDTH);
  QLDefinePropertyID(QL_PI_PA_POLYGON_LINE_WIDTH);
  QLDefinePropertyID(QL_PI_PA_POLYGON_POINT_SIZE);
  QLDefinePropertyID(QL_PI_PA_MESH_LINE_WIDTH);
  QLDefinePropertyID(QL_PB_PA_SHRUNKEN_ELEMENTS);
  QLDefinePropertyID(QL_PF_PA_SHRINK_FACTOR);
  QLDefinePropertyID(QL_PB_PA_SHRUNKEN_INCLUDE_ALL);
  QLDefinePropertyID(QL_PB_PA_EXPAND_ELEMENTS);
  QLDefinePropertyID(QL_PB_PA_HIGHLIGH);
  QLDefinePropertyID(QL_PC_PA_AMBIENT_FRONT);
  QLDefinePropertyID(QL_PC_PA_DIFFUSE_FRONT);
  QLDefinePropertyID(QL_PC_PA_SPECULAR_FRONT);
  QLDefinePropertyID(QL_PC_PA_EMISSIVE_FRONT);
  QLDefinePropertyID(QL_PI_PA_SHININESS_FRONT);
  QLDefinePropertyID(QL_PI_PA_ALPHA_FRONT);
  QLDefinePropertyID(QL_PC_PA_AMBIENT_BACK);
  QLDefinePropertyID(QL_PC_PA_DIFFUSE_BACK);
  QLDefinePropertyID(QL_PC_PA_SPECULAR_BACK);
  QLDefinePropertyID(QL_PC_PA_EMISSIVE_BACK);
  QLDefinePropertyID(QL_PI_PA_SHININESS_BACK);
  QLDefinePropertyID(QL_PI_PA_ALPHA_BACK);
  QLDefinePropertyID(QL_PB_PA_DIFFERENT_FRONT_AND_BACK);
  QLDefinePropertyID(QL_PB_PA_DRAW_FRINGE_COLORS);
  QLDefinePropertyID(QL_PI_PA_FRINGES_TYPE);
  QLDefinePropertyID(QL_PB_PA_DRAW_NUMERIC_VALUES);
  QLDefinePropertyID(QL_PB_PA_NUMERIC_FRINGE_COLORS);
  QLDefinePropertyID(QL_PB_PA_CONTOUR_LINES);
  QLDefinePropertyID(QL_PI_PA_CONTOUR_MAPPING_TYPE);
  QLDefinePropertyID(QL_PB_PA_CONTOUR_COLOR_BY_SCALAR);
  QLDefinePropertyID(QL_PI_PA_CONTOUR_LINE_WIDTH);
  QLDefinePropertyID(QL_PC_PA_CONTOUR_SINGLE_COLOR);
  QLDefinePropertyID(QL_PC_PA_ALL_UNDEFINED_COLOR);
  QLDefinePropertyID(QL_PB_PA_DRAW_VECTORS);
  QLDefinePropertyID(QL_PB_PA_DRAW_VECTOR_ARROW_HEADS);
  QLDefinePropertyID(QL_PB_PA_BACKFACE_CULLING);
  QLDefinePropertyID(QL_PB_PA_VISUAL_PRIORITY);
  QLDefinePropertyID(QL_PB_PA_VECTORS_NODE_AVERAGE);
  QLDefinePropertyID(QL_PF_PA_MIN_VISIBLE_DISTANCE);
  QLDefinePropertyID(QL_PF_PA_MAX_VISIBLE_DISTANCE);
  QLDefinePropertyID(QL_PB_PA_PIXEL_SIZE_CULLING);
  QLDefinePropertyID(QL_PC_PA_PART_COLOR);
  QLDefinePropertyID(QL_PI_PA_POLYGON_STIPPLE);
  QLDefinePropertyID(QL_PI_PA_LINE_STIPPLE);
  QLDefinePropertyID(QL_PB_PA_TX_ENABLE_TM);
  QLDefinePropertyID(QL_PB_PA_TX_ENVIRONMENTMAPPING);
  QLDefinePropertyID(QL_PB_PA_TX_TEXTURE_DECAL);
  QLDefinePropertyID(QL_PB_PA_TX_FILTER_NEAREST);
  QLDefinePropertyID(QL_PB_PA_TX_TEXTURE_TILE);
  QLDefinePropertyID(QL_PF_PA_TX_TILE_FACTOR);
  QLDefinePropertyID(QL_PS_PA_TX_TEXTURE_IMAGE_NAME);
  QLDefinePropertyID(QL_PI_PA_TX_TEXTURE_PLANE);
  QLDefinePropertyID(QL_PB_PA_TX_KEEP_TEXTURE_ASPECT);
  QLDefinePropertyID(QL_PV_PA_TX_TEXTURE_MODEL_SCALE);
  QLDefinePropertyID(QL_PB_PA_TX_AUTO_MODEL_SCALE);
  QLDefinePropertyID(QL_PV_PA_TX_TEXTURE_COORD_BOX_MIN);
  QLDefinePropertyID(QL_PV_PA_TX_TEXTURE_COORD_BOX_MAX);
  QLDefinePropertyID(QL_PB_PA_TX_AUTO_COORD_BOX);
  QLDefinePropertyID(QL_PF_PA_TX_TEXTURE_IMAGE_SCALE_I);
  QLDefinePropertyID(QL_PF_PA_TX_TEXTURE_IMAGE_SCALE_J);
  QLDefinePropertyID(QL_PB_PA_TX_AUTO_IMAGE_SCALE);
  QLDefinePropertyID(QL_PB_MI_ENABLE_MIRRORING);
  QLDefinePropertyID(QL_PB_MI_REFLECTIVE_SYMMETRY);
  QLDefinePropertyID(QL_PI_MI_NUM_PASSES);
  QLDefinePropertyID(QL_PB_MI_SHOW_PLANE_1);
  QLDefinePropertyID(QL_PB_MI_SHOW_PLANE_2);
  QLDefinePropertyID(QL_PF_MI_PLANE_1_A);
  QLDefinePropertyID(QL_PF_MI_PLANE_1_B);
  QLDefinePropertyID(QL_PF_MI_PLANE_1_C);
  QLDefinePropertyID(QL_PF_MI_PLANE_1_D);
  QLDefinePropertyID(QL_PF_MI_PLANE_2_A);
  QLDefinePropertyID(QL_PF_MI_PLANE_2_B);
  QLDefinePropertyID(QL_PF_MI_PLANE_2_C);
  QLDefinePropertyID(QL_PF_MI_PLANE_2_D);
  QLDefinePropertyID(QL_PV_MI_ORIETATION_PLANE_1);
  QLDefinePropertyID(QL_PV_MI_ORIETATION_PLANE_2);
  QLDefinePropertyID(QL_PF_MI_ARROW_SIZE);
  QLDefinePropertyID(QL_PF_MI_MASTER_PLANE_A);
  QLDefinePropertyID(QL_PF_MI_MASTER_PLANE_B);
  QLDefinePropertyID(QL_PF_MI_MASTER_PLANE_C);
  QLDefinePropertyID(QL_PF_MI_MASTER_PLANE_D);
  QLDefinePropertyID(QL_PB_MI_SHOW_MASTER_PLANE);
  QLDefinePropertyID(QL_PS_CU_DESCRIPTION);
  QLDefinePropertyID(QL_PR_CU_MAP_SCALAR_RES_ID);
  QLDefinePropertyID(QL_PR_CU_MAP_VECTOR_RES_ID);
  QLDefinePropertyID(QL_PR_CU_CONTOUR_LINES_RES_ID);
  QLDefinePropertyID(QL_PM_CU_TRANSFORMATION_MATRIX);
  QLDefinePropertyID(QL_PB_CU_VISIBLE_PARTS_ONLY);
  QLDefinePropertyID(QL_PP_CU_PART_IFS_PTR);
  QLDefinePropertyID(QL_PN_CU_NODES_PTR);
  QLDefinePropertyID(QL_PS_QL_TEXT);
  QLDefinePropertyID(QL_PB_QL_VISIBLE);
  QLDefinePropertyID(QL_PC_QL_TEXT_COLOR);
  QLDefinePropertyID(QL_PI_QL_POSITION_BASE);
  QLDefinePropertyID(QL_PI_QL_POSITION_OFFSET_X);
  QLDefinePropertyID(QL_PI_QL_POSITION_OFFSET_Y);
  QLDefinePropertyID(QL_PB_QL_DRAW_BACKGROUND);
  QLDefinePropertyID(QL_PT_QL_BACKGROUND_COLOR);
  QLDefinePropertyID(QL_PB_QL_DRAW_BORDER);
  QLDefinePropertyID(QL_PC_QL_BORDER_COLOR);
  QLDefinePropertyID(QL_PI_QL_FONT_TYPE);
  QLDefinePropertyID(QL_PI_QL_TEXT_MARGIN);
  QLDefinePropertyID(QL_PI_QL_LINE_SPACING);
  QLDefinePropertyID(QL_PS_AN_NAME);
  QLDefinePropertyID(QL_PI_AN_CATEGORY_ID);
  QLDefinePropertyID(QL_PB_AN_VISIBLE);
  QLDefinePropertyID(QL_PI_AN_LABEL_FONT);
  QLDefinePropertyID(QL_PB_AN_LABEL_DRAW_BACKGROUND);
  QLDefinePropertyID(QL_PC_AN_LABEL_TEXT_COLOR);
  QLDefinePropertyID(QL_PC_AN_LABEL_BACKGROUND_COLOR);
  QLDefinePropertyID(QL_PC_AN_LABEL_BORDER_COLOR);
  QLDefinePropertyID(QL_PC_AN_LABEL_MARKER_COLOR);
  QLDefinePropertyID(QL_PS_AN_COMMENT);
  QLDefinePropertyID(QL_PS_AN_HYPERLINK);
  QLDefinePropertyID(QL_PS_AN_TIMESTR_CREATE);
  QLDefinePropertyID(QL_PB_AN_LABEL_ALWAYS_SHOW);
  QLDefinePropertyID(QL_PI_AN_NOTE_ANC_TYPE);
  QLDefinePropertyID(QL_PA_AN_NOTE_ANC_PART_ITEM);
  QLDefinePropertyID(QL_PV_AN_NOTE_ANC_POSITION);
  QLDefinePropertyID(QL_PI_AN_NOTE_NOTE_TYPE);
  QLDefinePropertyID(QL_PS_AN_NOTE_TEXT);
  QLDefinePropertyID(QL_PI_AN_DIST_ANCSTART_TYPE);
  QLDefinePropertyID(QL_PA_AN_DIST_ANCSTART_PART_ITEM);
  QLDefinePropertyID(QL_PV_AN_DIST_ANCSTART_POSITION);
  QLDefinePropertyID(QL_PI_AN_DIST_ANCEND_TYPE);
  QLDefinePropertyID(QL_PA_AN_DIST_ANCEND_PART_ITEM);
  QLDefinePropertyID(QL_PV_AN_DIST_ANCEND_POSITION);
  QLDefinePropertyID(QL_PB_AN_DIST_SHOW_DISTANCE);
  QLDefinePropertyID(QL_PB_AN_DIST_SHOW_DISTANCE_COMP);
  QLDefinePropertyID(QL_PB_AN_DIST_DRAW_LINE);
  QLDefinePropertyID(QL_PB_AN_DIST_DRAW_START_AND_END);
  QLDefinePropertyID(QL_PB_AN_DIST_FORCE_DISPLAY);
  QLDefinePropertyID(QL_PC_AN_DIST_LINE_COLOR);
  QLDefinePropertyID(QL_PC_AN_DIST_START_POINT_COLOR);
  QLDefinePropertyID(QL_PC_AN_DIST_END_POINT_COLOR);
  QLDefinePropertyID(QL_PS_AN_DIST_PREFIX_STRING);
  QLDefinePropertyID(QL_PS_AN_DIST_POSTFIX_STRING);
  QLDefinePropertyID(QL_PS_AN_LINE_TEXT);
  QLDefinePropertyID(QL_PI_AN_LINE_LINE_WIDTH);
  QLDefinePropertyID(QL_PI_AN_LINE_ANCSTART_TYPE);
  QLDefinePropertyID(QL_PA_AN_LINE_ANCSTART_PART_ITEM);
  QLDefinePropertyID(QL_PV_AN_LINE_ANCSTART_POSITION);
  QLDefinePropertyID(QL_PI_AN_LINE_ANCEND_TYPE);
  QLDefinePropertyID(QL_PA_AN_LINE_ANCEND_PART_ITEM);
  QLDefinePropertyID(QL_PV_AN_LINE_ANCEND_POSITION);
  QLDefinePropertyID(QL_PI_AN_ANGLE_ANCSTART_TYPE);
  QLDefinePropertyID(QL_PA_AN_ANGLE_ANCSTART_PART_ITEM);
  QLDefinePropertyID(QL_PV_AN_ANGLE_ANCSTART_POSITION);
  QLDefinePropertyID(QL_PI_AN_ANGLE_ANCCENTER_TYPE);
  QLDefinePropertyID(QL_PA_AN_ANGLE_ANCCENTER_PART_ITEM);
  QLDefinePropertyID(QL_PV_AN_ANGLE_ANCCENTER_POSITION);
  QLDefinePropertyID(QL_PI_AN_ANGLE_ANCEND_TYPE);
  QLDefinePropertyID(QL_PA_AN_ANGLE_ANCEND_PART_ITEM);
  QLDefinePropertyID(QL_PV_AN_ANGLE_ANCEND_POSITION);
  QLDefinePropertyID(QL_PB_AN_ANGLE_SHOW_IN_DEGREES);
  QLDefinePropertyID(QL_PB_AN_ANGLE_DRAW_LINE);
  QLDefinePropertyID(QL_PB_AN_ANGLE_DRAW_ARC);
  QLDefinePropertyID(QL_PB_AN_ANGLE_DRAW_MARKERS);
  QLDefinePropertyID(QL_PB_AN_ANGLE_FORCE_DISPLAY);
  QLDefinePropertyID(QL_PI_AN_ANGLE_LINE_WIDTH);
  QLDefinePropertyID(QL_PF_AN_ANGLE_ARC_POS);
  QLDefinePropertyID(QL_PC_AN_ANGLE_LINE_COLOR);
  QLDefinePropertyID(QL_PC_AN_ANGLE_ARC_COLOR);
  QLDefinePropertyID(QL_PC_AN_ANGLE_START_POINT_COLOR);
  QLDefinePropertyID(QL_PC_AN_ANGLE_CENTER_POINT_COLOR);
  QLDefinePropertyID(QL_PC_AN_ANGLE_END_POINT_COLOR);
  QLDefinePropertyID(QL_PS_AN_ANGLE_PREFIX_STRING);
  QLDefinePropertyID(QL_PS_AN_ANGLE_POSTFIX_STRING);
  QLDefinePropertyID(QL_PS_EP_TITLE);
  QLDefinePropertyID(QL_PS_EP_X_AXIS_TITLE);
  QLDefinePropertyID(QL_PS_EP_Y_AXIS_TITLE);
  QLDefinePropertyID(QL_PF_EP_X_MIN);
  QLDefinePropertyID(QL_PF_EP_X_MAX);
  QLDefinePropertyID(QL_PF_EP_Y_MIN);
  QLDefinePropertyID(QL_PF_EP_Y_MAX);
  QLDefinePropertyID(QL_PB_EP_SHOW_CURVE_LEGEND);
  QLDefinePropertyID(QL_PB_EP_SHOW_MARKER_LINES);
  QLDefinePropertyID(QL_PI_EP_BACKGROUND_ALPHA);
  QLDefinePropertyID(QL_PB_EP_RELATIVE_PLACEMENT);
  QLDefinePropertyID(QL_PF_EP_POS_BOTTOM);
  QLDefinePropertyID(QL_PF_EP_POS_LEFT);
  QLDefinePropertyID(QL_PF_EP_POS_TOP);
  QLDefinePropertyID(QL_PF_EP_POS_RIGHT);
  QLDefinePropertyID(QL_PC_EP_BACKGROUND_COLOR);
  QLDefinePropertyID(QL_PC_EP_TEXT_COLOR);
  QLDefinePropertyID(QL_PC_EP_AXES_COLOR);
  QLDefinePropertyID(QL_PC_EP_AXES_TEXT_COLOR);
  QLDefinePropertyID(QL_PC_EP_AXES_GRIDLINES_COLOR);
  QLDefinePropertyID(QL_PC_EP_CURVELEGEND_BACKGROUND_COLOR);
  QLDefinePropertyID(QL_PC_EP_CURVELEGEND_TEXT_COLOR);
  QLDefinePropertyID(QL_PS_EC_NAME);
  QLDefinePropertyID(QL_PC_EC_LINE_COLOR);
  QLDefinePropertyID(QL_PI_EC_POINT_MARKER_TYPE);
  QLDefinePropertyID(QL_PI_EC_2DPLOT_BLOCK_ID);
  QLDefinePropertyID(QL_PI_EC_2DPLOT_VARIABLE_IDX_X);
  QLDefinePropertyID(QL_PI_EC_2DPLOT_VARIABLE_IDX_Y);
  QLDefinePropertyID(QL_PC_EC_POINT_MARKER_COLOR);
  QLDefinePropertyID(QL_PB_NC_ENABLE);
  QLDefinePropertyID(QL_PI_NC_ANCHOR);
  QLDefinePropertyID(QL_PI_NC_ANCHOR_OFFSET_X);
  QLDefinePropertyID(QL_PI_NC_ANCHOR_OFFSET_Y);
  QLDefinePropertyID(QL_PI_NC_VIEWPORT_SIZE_X);
  QLDefinePropertyID(QL_PI_NC_VIEWPORT_SIZE_Y);
  QLDefinePropertyID(QL_PS_NC_POS_X_FACE_NAME);
  QLDefinePropertyID(QL_PS_NC_NEG_X_FACE_NAME);
  QLDefinePropertyID(QL_PS_NC_POS_Y_FACE_NAME);
  QLDefinePropertyID(QL_PS_NC_NEG_Y_FACE_NAME);
  QLDefinePropertyID(QL_PS_NC_POS_Z_FACE_NAME);
  QLDefinePropertyID(QL_PS_NC_NEG_Z_FACE_NAME);
  QLDefinePropertyID(QL_PC_NC_X_FACE_COLOR);
  QLDefinePropertyID(QL_PC_NC_Y_FACE_COLOR);
  QLDefinePropertyID(QL_PC_NC_Z_FACE_COLOR);
  QLDefinePropertyID(QL_PB_NC_SHOW_AXIS_CROSS);
  QLDefinePropertyID(QL_PC_NC_X_AXIS_COLOR);
  QLDefinePropertyID(QL_PC_NC_Y_AXIS_COLOR);
  QLDefinePropertyID(QL_PC_NC_Z_AXIS_COLOR);
  QLDefinePropertyID(QL_PF_NC_FONT_SIZE);
  QLDefinePropertyID(QL_PG_NC_POS_X_IMAGE);
  QLDefinePropertyID(QL_PG_NC_NEG_X_IMAGE);
  QLDefinePropertyID(QL_PG_NC_POS_Y_IMAGE);
  QLDefinePropertyID(QL_PG_NC_NEG_Y_IMAGE);
  QLDefinePropertyID(QL_PG_NC_POS_Z_IMAGE);
  QLDefinePropertyID(QL_PG_NC_NEG_Z_IMAGE);
  QLDefinePropertyID(QL_PB_NC_SHOW_AXIS_LABELS);
  QLDefinePropertyID(QL_PS_NC_X_AXIS_LABEL);
  QLDefinePropertyID(QL_PS_NC_Y_AXIS_LABEL);
  QLDefinePropertyID(QL_PS_NC_Z_AXIS_LABEL);
  QLDefinePropertyID(QL_PS_IV_DESCRIPTION);
  QLDefinePropertyID(QL_PF_IV_ISO_SCALAR_MIN_VALUE);
  QLDefinePropertyID(QL_PF_IV_ISO_SCALAR_MAX_VALUE);
  QLDefinePropertyID(QL_PR_IV_ISO_SCALAR_RESULT_ID);
  QLDefinePropertyID(QL_PR_IV_MAP_SCALAR_RESULT_ID);
  QLDefinePropertyID(QL_PR_IV_MAP_VECTOR_RESULT_ID);
  QLDefinePropertyID(QL_PB_IV_VISIBLE_PARTS_ONLY);
}
