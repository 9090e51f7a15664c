-- Demo data of the production-projects module for the embedded SQLite database, loaded after
-- schema.sqlite.sql (foreign keys on). Every statement ends with ";" at the end of a line.
--
-- Demo users. Their password digests (Usuarios.Clave) are left NULL: the host's setup computes each
-- digest with the deployment's key and stores it. One line per user: id, user name, demo password.
--   demo-user: 1 admin Admin.2026
--   demo-user: 2 lmendez Produccion.2026
--   demo-user: 3 jramirez Ventas.2026
--   demo-user: 4 psalinas Bloqueado.2026
--   demo-user: 5 cnunez Calidad.2026
-- 1 is an administrator; 2 plans production and holds permissions in two categories; 3 is a salesman
-- at office 2 with permissions of his own; 4 has Acceso 0 (his login is refused); 5 has no permission
-- rows and an office id (99) that no office has.
--
-- Main ids:
--   Customers   1 TRC Logistica: fiscal address and two delivery addresses
--               2 Agro San Isidro: fiscal and one delivery address
--               3 Fletes del Norte: fiscal address, no delivery address
--               4 Arcos del Sur: one delivery address, no fiscal address
--               5 La Pradera: a prospect (tipo 2), not in the customer list
--   Products    1-5 finished products (vw_listaSoloProductos); 1, 2, 4 have line items, 1 and 2 also
--               sub-items; 5 has none. 101-105 raw material and 201-204 resale products
--               (vw_productos_mp_comercializacion); 203 has a line item with a sub-item.
--   Concepts    1-6 active, listed in Orden: 1, 2, 3, 5, 4, 6; 7 and 8 inactive (Status 0).
--   Orders      1 folio 1201 authorised: elements 1 and 2; lines 1, 2 (element 1), 3 (element 1, resale,
--                 Tipo_Comercializacion set), 4 (quantity 2.5000) and 5 (3.5000) of element 2;
--                 sub-items 1, 2 (line 1), 3 (line 2), 4 (line 3), 5 (line 5)
--               2 folio 1202 authorised: element 3, line 6 (quantity 2.7500) and resale line 7
--               3 folio 1203 authorised: element 4, line 8 (quantity 2.0000) with sub-items 7 and 8
--               4 folio 1204 captured, not authorised
--               5 folio 1205 authorised, every line resale: no production lines
--               6 folio 1206 authorised, no elements
--               7 folio 1207 cancelled
--               The authorised list (status 1) is 1201, 1202, 1203, 1205, 1206.
--   Templates   1 two elements (1, 2), lines 1-3 of element 1 and 4 of element 2, sub-items 1, 2 (line 1)
--                 and 3 (line 3), costing lines 1-4, documents 1 and 2
--               2 one element (3), lines 5 and 6, sub-item 4 (line 6), no costing lines
--               3 no elements
--   Projects    1 folio 1001 open, from order 1: elements 1, 2; lines 1-4; sub-items 1-4; costing
--                 lines 1-7 (7 on the inactive concept 7) at 100, 50, 25 and 0 %, so Avance 25;
--                 progress events 1-4, 7 and 8 (7 and 8 at 0 %); documents 1, 2; design 1
--               2 folio 1002 open, from template 1: elements 3, 4; lines 5-8; sub-items 5-7; no costing
--               3 folio 1003 closed (Status 1), from order 3: element 5, line 9, costing lines 8 and 9
--                 at 100 %, events 5 and 6
--               4 folio 1004 cancelled (Status 9), no children
--               5 folio 1005 open, no elements, lines or costing lines
--   Settings    the project folio counter stands at 1005, so the next project takes 1006.

-- Settings the module reads. The two folders are placeholders: the host's setup writes the folders
-- it creates beside the demo database.
insert into config (id_config, Categoria, Clave, Valor) values
    (1, 'Produccion', 'Folio', '1005'),
    (2, 'Produccion', 'Ruta de Documentos', 'documentos/produccion'),
    (3, 'Plantillas', 'Ruta de Plantillas Documentos', 'documentos/plantillas'),
    (4, 'Produccion', 'Ganancia Partida Default', '15.5');

-- Offices
insert into Oficinas (id_oficina, Oficina) values
    (1, 'Matriz León'),
    (2, 'Sucursal Querétaro'),
    (3, 'Sucursal Monterrey');

-- Users; Clave stays NULL until the setup stores the digests
insert into Usuarios (id_usuario, Nombre, Usuario, Clave, Acceso, Administrador, id_oficina, EMail, Vendedor, MostrarNotificaciones, Ver_TodosMensajes, Editar_Pedidos_Autorizados, Celular, Iniciales) values
    (1, 'Administrador del sistema', 'admin', NULL, 1, 1, 1, 'sistemas@carroceriasbajio.com.mx', 0, 1, 1, 1, '477 123 4501', 'ADM'),
    (2, 'Laura Méndez Ortiz', 'lmendez', NULL, 1, 0, 1, 'lmendez@carroceriasbajio.com.mx', 0, 1, 0, 0, '477 123 4502', 'LMO'),
    (3, 'Jorge Ramírez Soto', 'jramirez', NULL, 1, 0, 2, 'jramirez@carroceriasbajio.com.mx', 1, 0, 0, 1, '442 310 2203', 'JRS'),
    (4, 'Pedro Salinas Cruz', 'psalinas', NULL, 0, 0, 3, 'psalinas@carroceriasbajio.com.mx', 0, 0, 0, 0, '81 1020 3304', 'PSC'),
    (5, 'Claudia Núñez Vega', 'cnunez', NULL, 1, 0, 99, 'cnunez@carroceriasbajio.com.mx', 0, 1, 1, 0, '477 123 4505', 'CNV');

-- Permission categories
insert into Usuarios_Categorias (id_usuariocategoria, Categoria) values
    (1, 'Pedidos'),
    (2, 'Plantillas'),
    (3, 'Produccion');

-- Grantable options; 8 (null category) and 9 (empty category) belong to every category
insert into Usuarios_TiposPermisos (id_usuariotipopermiso, Permiso, Categoria) values
    (1, 'Editar proyectos', 'Produccion'),
    (2, 'Cerrar proyectos', 'Produccion'),
    (3, 'Cancelar proyectos', 'Produccion'),
    (4, 'Ver costos', 'Produccion'),
    (5, 'Editar plantillas', 'Plantillas'),
    (6, 'Eliminar plantillas', 'Plantillas'),
    (7, 'Autorizar pedidos', 'Pedidos'),
    (8, 'Imprimir', NULL),
    (9, 'Exportar a Excel', '');

-- Grants
insert into Usuarios_Permisos (id_usuariopermiso, id_usuario, Categoria, Opcion, Permiso) values
    (1, 2, 'Produccion', 'Editar proyectos', 1),
    (2, 2, 'Produccion', 'Cerrar proyectos', 1),
    (3, 2, 'Produccion', 'Ver costos', 0),
    (4, 2, 'Plantillas', 'Editar plantillas', 1),
    (5, 2, 'Produccion', 'Imprimir', 1),
    (6, 3, 'Pedidos', 'Autorizar pedidos', 1),
    (7, 3, 'Produccion', 'Editar proyectos', 0),
    (8, 3, 'Produccion', 'Ver costos', 1);

-- The company that uses the suite; no logo of its own, so the default logo.jpg applies
insert into Empresa (id_empresa, Razon_Comercial, Razon_Social, RFC, Calle, Exterior, Interior, Colonia, Municipio, Estado, Pais, CP, Fax, Telefonos, Web, Logo) values
    (1, 'Carrocerías del Bajío', 'Carrocerías y Remolques del Bajío, S.A. de C.V.', 'CRB980312AB4', 'Av. Industrial del Norte', '1450', '', 'Parque Industrial Santa Fe', 'León', 'Guanajuato', 'México', '37490', '', '477 710 2030', 'www.carroceriasbajio.com.mx', NULL);

-- Customers (tipo 1) and a prospect (tipo 2)
insert into Clientes (id_cliente, Codigo, Razon_Social, Razon_Comercial, RFC, Tipo, Telefonos, Contacto, Celular, Mail) values
    (1, 'C0001', 'Transportes Refrigerados del Centro, S.A. de C.V.', 'TRC Logística', 'TRC010203AB1', 1, '442 215 8800', 'Ing. Martín Olvera', '442 100 2030', 'compras@trclogistica.com.mx'),
    (2, 'C0002', 'Agroindustrias San Isidro, S.P.R. de R.L.', 'Agro San Isidro', 'ASI950715QW3', 1, '462 624 1100', 'Lic. Patricia Rangel', '462 155 7788', 'prangel@agrosanisidro.mx'),
    (3, 'C0003', 'Fletes y Mudanzas del Norte, S.A. de C.V.', 'Fletes del Norte', 'FMN080912KL7', 1, '81 8340 5500', 'Sr. Gerardo Treviño', '81 1555 0101', 'gtrevino@fletesdelnorte.com.mx'),
    (4, 'C0004', 'Constructora Arcos del Sur, S.A. de C.V.', 'Arcos del Sur', 'CAS120405TR9', 1, '33 3640 2200', 'Arq. Daniela Fuentes', '33 1900 4455', 'dfuentes@arcosdelsur.com'),
    (5, 'P0001', 'Lácteos La Pradera, S.A. de C.V.', 'La Pradera', 'LPR150301MN2', 2, '449 915 3300', 'C.P. Ramón Esparza', '449 201 6060', 'resparza@lapradera.mx');

-- Fiscal addresses; customer 4 has none
insert into Clientes_Fiscal (id_clientefiscal, id_cliente, Calle, Exterior, Interior, Colonia, Municipio, Estado, Pais, CP) values
    (1, 1, 'Av. 5 de Febrero', '1702', '', 'Zona Industrial Benito Juárez', 'Querétaro', 'Querétaro', 'México', '76120'),
    (2, 2, 'Carretera Irapuato-Silao km 5.5', 'S/N', '', 'Ejido San Isidro', 'Irapuato', 'Guanajuato', 'México', '36821'),
    (3, 3, 'Av. Constitución', '2300', 'Piso 4', 'Centro', 'Monterrey', 'Nuevo León', 'México', '64000'),
    (4, 5, 'Calle Lerdo de Tejada', '145', '', 'Centro', 'Aguascalientes', 'Aguascalientes', 'México', '20000');

-- Delivery addresses; customer 3 has none
insert into Clientes_Direcciones (id_clientedireccion, id_cliente, Descripcion, Calle, Exterior, Interior, Colonia, Municipio, Estado, Pais, CP) values
    (1, 1, 'Almacén Querétaro', 'Acceso III', '14', 'Nave 3', 'Parque Industrial Benito Juárez', 'Querétaro', 'Querétaro', 'México', '76120'),
    (2, 1, 'Base Celaya', 'Blvd. Adolfo López Mateos', '890', '', 'Los Olivos', 'Celaya', 'Guanajuato', 'México', '38040'),
    (3, 2, 'Planta Irapuato', 'Camino a Cuchicuato', '210', '', 'San Isidro', 'Irapuato', 'Guanajuato', 'México', '36821'),
    (4, 4, 'Obra Tlajomulco', 'Carretera a Chapala', 'km 17', '', 'Las Pintas', 'Tlajomulco de Zúñiga', 'Jalisco', 'México', '45690');

-- Staff; 4 has no second surname
insert into Personal (id_personal, Nombre, Apellido_Paterno, Apellido_Materno, Puesto) values
    (1, 'Roberto', 'Hernández', 'Luna', 'Jefe de producción'),
    (2, 'María Fernanda', 'García', 'Torres', 'Soldadora'),
    (3, 'Luis Alberto', 'Pérez', 'Ramos', 'Pintor'),
    (4, 'Ana Sofía', 'López', NULL, 'Ingeniera de diseño'),
    (5, 'Ernesto', 'Vázquez', 'Mora', 'Electricista');

-- Kinds of product
insert into Productos_Tipos (id_productotipo, Tipo) values
    (1, 'Producto'),
    (2, 'Materia Prima'),
    (3, 'Reventa');

-- Products: 1-5 finished, 101-105 raw material, 201-204 resale
insert into Productos (id_producto, id_productotipo, UID, Codigo, Descripcion, Precio, Costo, Notas) values
    (1, 1, '{20000000-0000-4000-8000-000000000001}', 'CS-53', 'Caja seca de 53 pies', 1250000, 980000, 'Caja seca con piso de madera y puertas abatibles.'),
    (2, 1, '{20000000-0000-4000-8000-000000000002}', 'CR-48', 'Caja refrigerada de 48 pies', 1890000, 1470000, 'Aislamiento de poliuretano de 4 pulgadas y equipo de refrigeración.'),
    (3, 1, '{20000000-0000-4000-8000-000000000003}', 'PL-40', 'Plataforma de 40 pies', 680000, 515000, 'Plataforma con piso antiderrapante y teleras desmontables.'),
    (4, 1, '{20000000-0000-4000-8000-000000000004}', 'TG-30', 'Tolva granelera de 30 toneladas', 1150000, 890000, NULL),
    (5, 1, '{20000000-0000-4000-8000-000000000005}', 'JG-28', 'Jaula ganadera de 28 pies', 540000, 410000, 'Dos pisos con rampa interior.'),
    (101, 2, '{20000000-0000-4000-8000-000000000101}', 'MP-INOX-14', 'Lámina de acero inoxidable calibre 14', 4850, 3900, NULL),
    (102, 2, '{20000000-0000-4000-8000-000000000102}', 'MP-PTR-4', 'PTR de 4 x 4 pulgadas calibre 11', 1320.5, 1050, 'Tramo de 6 metros.'),
    (103, 2, '{20000000-0000-4000-8000-000000000103}', 'MP-POLI-4', 'Panel de poliuretano de 4 pulgadas', 3975, 3100, NULL),
    (104, 2, '{20000000-0000-4000-8000-000000000104}', 'MP-PINT-EP', 'Pintura epóxica blanca, cubeta de 19 litros', 2640, 2050, NULL),
    (105, 2, '{20000000-0000-4000-8000-000000000105}', 'MP-PISO-PI', 'Piso de madera de pino tratado', 18500, 14200, 'Juego para caja de 53 pies.'),
    (201, 3, '{20000000-0000-4000-8000-000000000201}', 'RV-EJE-13', 'Eje de 13 toneladas con frenos de aire', 38900, 31000, NULL),
    (202, 3, '{20000000-0000-4000-8000-000000000202}', 'RV-LLANTA', 'Llanta radial 295/75 R22.5', 7450, 5900, NULL),
    (203, 3, '{20000000-0000-4000-8000-000000000203}', 'RV-TK-T680', 'Equipo de refrigeración Thermo King T-680', 265000, 221000, 'Incluye instalación.'),
    (204, 3, '{20000000-0000-4000-8000-000000000204}', 'RV-SUSP-2E', 'Suspensión neumática de dos ejes', 96300, 78000, NULL);

-- Standard line items of products 1, 2, 4 and 203
insert into Productos_Partidas (id_productoPartida, id_producto, UID, Descripcion, Descripcion_Larga, Costo, Precio_Venta, Notas) values
    (1, 1, '{20000000-0000-4000-8000-000000000001}', 'Chasis y bastidor', 'Bastidor de PTR con travesaños a cada 30 cm y perno rey certificado.', 210000, 265000, NULL),
    (2, 1, '{20000000-0000-4000-8000-000000000001}', 'Paredes, techo y puertas', 'Paredes de lámina con postes de aluminio, techo translúcido y puertas abatibles traseras.', 320000, 395000, NULL),
    (3, 1, '{20000000-0000-4000-8000-000000000001}', 'Sistema de rodamiento', 'Dos ejes de 13 toneladas con suspensión neumática y ocho llantas.', 255000, 310000, NULL),
    (4, 2, '{20000000-0000-4000-8000-000000000002}', 'Aislamiento térmico', 'Paneles de poliuretano de 4 pulgadas en paredes, techo y piso.', 380000, 465000, NULL),
    (5, 2, '{20000000-0000-4000-8000-000000000002}', 'Equipo de refrigeración', 'Equipo Thermo King con control digital de temperatura.', 240000, 285000, NULL),
    (6, 4, '{20000000-0000-4000-8000-000000000004}', 'Tolva y compuertas', 'Tolva de lámina con dos compuertas de descarga inferior.', 420000, 515000, NULL),
    (7, 203, '{20000000-0000-4000-8000-000000000203}', 'Instalación del equipo', 'Montaje, cableado y carga de refrigerante.', 18000, 24500, NULL);

-- Sub-items of product line items
insert into Productos_SubPartidas (id_productoSubPartida, id_productoPartida, id_producto, UID, Descripcion, Notas) values
    (1, 1, 1, '{20000000-0000-4000-8000-000000000001}', 'Corte y doblez de PTR', NULL),
    (2, 1, 1, '{20000000-0000-4000-8000-000000000001}', 'Soldadura de travesaños', NULL),
    (3, 1, 1, '{20000000-0000-4000-8000-000000000001}', 'Instalación de perno rey', NULL),
    (4, 2, 1, '{20000000-0000-4000-8000-000000000001}', 'Forrado de lámina', NULL),
    (5, 2, 1, '{20000000-0000-4000-8000-000000000001}', 'Colocación de puertas y herrajes', NULL),
    (6, 4, 2, '{20000000-0000-4000-8000-000000000002}', 'Inyección de poliuretano', NULL),
    (7, 5, 2, '{20000000-0000-4000-8000-000000000002}', 'Montaje del equipo en el frente', NULL),
    (8, 7, 203, '{20000000-0000-4000-8000-000000000203}', 'Pruebas de temperatura a -20 °C', NULL);

-- Costing concepts: 1-6 active (listed by Orden: 1, 2, 3, 5, 4, 6), 7 and 8 inactive
insert into Costeo (id_costeo, Descripcion, Status, Orden) values
    (1, 'Diseño e ingeniería', 1, 10),
    (2, 'Corte y habilitado', 1, 20),
    (3, 'Soldadura y armado', 1, 30),
    (4, 'Pintura', 1, 50),
    (5, 'Instalación eléctrica', 1, 40),
    (6, 'Control de calidad', 1, 60),
    (7, 'Maquila externa', 0, 35),
    (8, 'Flete de entrega', 0, 70);

-- Document types
insert into Tipos_Documentos (id_tipodocumento, Categoria, Tipo_Documento) values
    (1, 'Produccion', 'Plano de fabricación'),
    (2, 'Produccion', 'Orden de compra del cliente'),
    (3, 'Produccion', 'Fotografía de avance'),
    (4, 'Plantillas', 'Plano de ingeniería'),
    (5, 'Plantillas', 'Hoja de especificaciones');

-- Customer orders: status 1 authorised (1201, 1202, 1203, 1205, 1206), 0 captured (1204), 9 cancelled (1207)
insert into Pedidos (id_pedido, id_usuario, id_usuariovendedor, id_cliente, UID, Status, Fecha, Folio, Razon_Social, RFC, Calle, Exterior, Interior, Colonia, Municipio, Estado, Pais, CP, Telefonos, Contacto, Celular, Mail, Subtotal, IVA, Total, Saldo, Observaciones, Inicio, Fin, Tiempo_Entrega, Forma_Pago, Garantia, Por_Cuenta_Comprador, Es_Comercializacion, Vigencia, Fecha_Entrega) values
    (1, 3, 3, 1, '{30000000-0000-4000-8000-000000000001}', 1, '2026-10-05 10:30:00.000', 1201, 'Transportes Refrigerados del Centro, S.A. de C.V.', 'TRC010203AB1', 'Acceso III', '14', 'Nave 3', 'Parque Industrial Benito Juárez', 'Querétaro', 'Querétaro', 'México', '76120', '442 215 8800', 'Ing. Martín Olvera', '442 100 2030', 'compras@trclogistica.com.mx', 479275, 76684, 555959, 277979.5, 'Entregar con el logotipo del cliente en ambos costados.', 'Anticipo del 50 % a la firma del pedido.', 'Liquidación contra entrega.', '10 semanas a partir del anticipo', 'Transferencia electrónica', 'Un año en estructura y soldadura.', 'Placas, tenencia y seguro.', 0, '30 días', '2027-01-29 12:00:00.000'),
    (2, 3, 3, 2, '{30000000-0000-4000-8000-000000000002}', 1, '2026-10-12 16:45:00.000', 1202, 'Agroindustrias San Isidro, S.P.R. de R.L.', 'ASI950715QW3', 'Camino a Cuchicuato', '210', '', 'San Isidro', 'Irapuato', 'Guanajuato', 'México', '36821', '462 624 1100', 'Lic. Patricia Rangel', '462 155 7788', 'prangel@agrosanisidro.mx', 103560, 16569.6, 120129.6, 60064.8, 'Pintura en color blanco.', 'Anticipo del 50 % a la firma del pedido.', 'Liquidación contra entrega.', '10 semanas a partir del anticipo', 'Transferencia electrónica', 'Un año en estructura y soldadura.', 'Placas, tenencia y seguro.', 0, '30 días', '2026-12-18 10:00:00.000'),
    (3, 3, 3, 3, '{30000000-0000-4000-8000-000000000003}', 1, '2026-07-20 09:15:00.000', 1203, 'Fletes y Mudanzas del Norte, S.A. de C.V.', 'FMN080912KL7', 'Av. Constitución', '2300', 'Piso 4', 'Centro', 'Monterrey', 'Nuevo León', 'México', '64000', '81 8340 5500', 'Sr. Gerardo Treviño', '81 1555 0101', 'gtrevino@fletesdelnorte.com.mx', 2641, 422.56, 3063.56, 1531.78, NULL, 'Anticipo del 50 % a la firma del pedido.', 'Liquidación contra entrega.', '10 semanas a partir del anticipo', 'Transferencia electrónica', 'Un año en estructura y soldadura.', 'Placas, tenencia y seguro.', 0, '30 días', '2026-09-30 12:00:00.000'),
    (4, 3, 3, 4, '{30000000-0000-4000-8000-000000000004}', 0, '2026-11-09 11:00:00.000', 1204, 'Constructora Arcos del Sur, S.A. de C.V.', 'CAS120405TR9', 'Carretera a Chapala', 'km 17', '', 'Las Pintas', 'Tlajomulco de Zúñiga', 'Jalisco', 'México', '45690', '33 3640 2200', 'Arq. Daniela Fuentes', '33 1900 4455', 'dfuentes@arcosdelsur.com', 18500, 2960, 21460, 21460, 'Cotización en espera de autorización.', 'Anticipo del 50 % a la firma del pedido.', 'Liquidación contra entrega.', '10 semanas a partir del anticipo', 'Transferencia electrónica', 'Un año en estructura y soldadura.', 'Placas, tenencia y seguro.', 0, '30 días', '2027-03-15 12:00:00.000'),
    (5, 3, 3, 1, '{30000000-0000-4000-8000-000000000005}', 1, '2026-11-16 13:20:00.000', 1205, 'Transportes Refrigerados del Centro, S.A. de C.V.', 'TRC010203AB1', 'Blvd. Adolfo López Mateos', '890', '', 'Los Olivos', 'Celaya', 'Guanajuato', 'México', '38040', '442 215 8800', 'Ing. Martín Olvera', '442 100 2030', 'compras@trclogistica.com.mx', 294800, 47168, 341968, 170984, 'Venta de equipo sin fabricación.', 'Anticipo del 50 % a la firma del pedido.', 'Liquidación contra entrega.', '10 semanas a partir del anticipo', 'Transferencia electrónica', 'Un año en estructura y soldadura.', 'Placas, tenencia y seguro.', 1, '30 días', '2026-12-04 12:00:00.000'),
    (6, 3, 3, 2, '{30000000-0000-4000-8000-000000000006}', 1, '2026-11-23 08:40:00.000', 1206, 'Agroindustrias San Isidro, S.P.R. de R.L.', 'ASI950715QW3', 'Camino a Cuchicuato', '210', '', 'San Isidro', 'Irapuato', 'Guanajuato', 'México', '36821', '462 624 1100', 'Lic. Patricia Rangel', '462 155 7788', 'prangel@agrosanisidro.mx', 0, 0, 0, 0, 'Pedido abierto: los productos se definen después.', 'Anticipo del 50 % a la firma del pedido.', 'Liquidación contra entrega.', '10 semanas a partir del anticipo', 'Transferencia electrónica', 'Un año en estructura y soldadura.', 'Placas, tenencia y seguro.', 0, '30 días', '2027-02-26 12:00:00.000'),
    (7, 3, 3, 3, '{30000000-0000-4000-8000-000000000007}', 9, '2026-06-01 12:00:00.000', 1207, 'Fletes y Mudanzas del Norte, S.A. de C.V.', 'FMN080912KL7', 'Av. Constitución', '2300', 'Piso 4', 'Centro', 'Monterrey', 'Nuevo León', 'México', '64000', '81 8340 5500', 'Sr. Gerardo Treviño', '81 1555 0101', 'gtrevino@fletesdelnorte.com.mx', 4850, 776, 5626, 5626, 'Cancelado por el cliente.', 'Anticipo del 50 % a la firma del pedido.', 'Liquidación contra entrega.', '10 semanas a partir del anticipo', 'Transferencia electrónica', 'Un año en estructura y soldadura.', 'Placas, tenencia y seguro.', 0, '30 días', '2026-08-01 12:00:00.000');

-- Order elements; order 6 has none
insert into Pedidos_Elementos (id_pedidoelemento, id_pedido, id_producto, UID, Descripcion) values
    (1, 1, 2, '{30000000-0000-4000-8000-000000000001}', 'Caja refrigerada de 48 pies'),
    (2, 1, 1, '{30000000-0000-4000-8000-000000000001}', 'Caja seca de 53 pies'),
    (3, 2, 4, '{30000000-0000-4000-8000-000000000002}', 'Tolva granelera de 30 toneladas'),
    (4, 3, 3, '{30000000-0000-4000-8000-000000000003}', 'Plataforma de 40 pies'),
    (5, 4, 5, '{30000000-0000-4000-8000-000000000004}', 'Jaula ganadera de 28 pies'),
    (6, 5, 203, '{30000000-0000-4000-8000-000000000005}', 'Equipo de refrigeración Thermo King T-680'),
    (7, 7, 1, '{30000000-0000-4000-8000-000000000007}', 'Caja seca de 53 pies');

-- Order lines; 3, 7, 10 and 11 are resale lines (Tipo_Comercializacion set)
insert into Pedidos_Detalle (id_pedidodetalle, id_produccion, id_pedido, id_producto, UID, Cantidad, Descripcion, Especificaciones, Precio_Unitario, Importe, IVA, Notas, id_pedidoelemento, Tipo_Comercializacion) values
    (1, NULL, 1, 201, '{30000000-0000-4000-8000-000000000001}', 2, 'Eje de 13 toneladas con frenos de aire', NULL, 38900, 77800, 12448, 'Con rines de aluminio', 1, NULL),
    (2, NULL, 1, 203, '{30000000-0000-4000-8000-000000000001}', 1, 'Equipo de refrigeración Thermo King T-680', NULL, 265000, 265000, 42400, 'Montado en el frente', 1, NULL),
    (3, NULL, 1, 202, '{30000000-0000-4000-8000-000000000001}', 8, 'Llanta radial 295/75 R22.5', NULL, 7450, 59600, 9536, 'Se entregan sueltas', 1, 'Reventa'),
    (4, NULL, 1, 101, '{30000000-0000-4000-8000-000000000001}', 2.5, 'Lámina de acero inoxidable calibre 14', NULL, 4850, 12125, 1940, NULL, 2, NULL),
    (5, NULL, 1, 105, '{30000000-0000-4000-8000-000000000001}', 3.5, 'Piso de madera de pino tratado', NULL, 18500, 64750, 10360, 'Tratamiento contra humedad', 2, NULL),
    (6, NULL, 2, 104, '{30000000-0000-4000-8000-000000000002}', 2.75, 'Pintura epóxica blanca', NULL, 2640, 7260, 1161.6, 'Dos manos', 3, NULL),
    (7, NULL, 2, 204, '{30000000-0000-4000-8000-000000000002}', 1, 'Suspensión neumática de dos ejes', NULL, 96300, 96300, 15408, NULL, 3, 'Reventa'),
    (8, NULL, 3, 102, '{30000000-0000-4000-8000-000000000003}', 2, 'PTR de 4 x 4 pulgadas calibre 11', NULL, 1320.5, 2641, 422.56, NULL, 4, NULL),
    (9, NULL, 4, 105, '{30000000-0000-4000-8000-000000000004}', 1, 'Piso de madera de pino tratado', NULL, 18500, 18500, 2960, NULL, 5, NULL),
    (10, NULL, 5, 203, '{30000000-0000-4000-8000-000000000005}', 1, 'Equipo de refrigeración Thermo King T-680', NULL, 265000, 265000, 42400, NULL, 6, 'Reventa'),
    (11, NULL, 5, 202, '{30000000-0000-4000-8000-000000000005}', 4, 'Llanta radial 295/75 R22.5', NULL, 7450, 29800, 4768, NULL, 6, 'Reventa'),
    (12, NULL, 7, 101, '{30000000-0000-4000-8000-000000000007}', 1, 'Lámina de acero inoxidable calibre 14', NULL, 4850, 4850, 776, NULL, 7, NULL);

-- Order sub-items
insert into Pedidos_Subpartidas (id_PedidoSubpartida, id_pedidodetalle, UID, Descripcion) values
    (1, 1, '{30000000-0000-4000-8000-000000000001}', 'Frenos ABS con válvula relevadora'),
    (2, 1, '{30000000-0000-4000-8000-000000000001}', 'Rines de aluminio pulido'),
    (3, 2, '{30000000-0000-4000-8000-000000000001}', 'Control digital de temperatura'),
    (4, 3, '{30000000-0000-4000-8000-000000000001}', 'Balanceo incluido'),
    (5, 5, '{30000000-0000-4000-8000-000000000001}', 'Tratamiento contra humedad'),
    (6, 6, '{30000000-0000-4000-8000-000000000002}', 'Dos manos de pintura'),
    (7, 8, '{30000000-0000-4000-8000-000000000003}', 'Corte a 12 metros'),
    (8, 8, '{30000000-0000-4000-8000-000000000003}', 'Primer anticorrosivo');

-- Templates
insert into Plantillas (id_plantilla, UID, Fecha, Descripcion, Costo, Total, Notas) values
    (1, '{70000000-0000-4000-8000-000000000001}', '2026-06-10 11:00:00.000', 'Caja seca de 53 pies estándar', 51000, 178220, 'Configuración base para clientes de carga general.'),
    (2, '{70000000-0000-4000-8000-000000000002}', '2026-07-02 09:30:00.000', 'Caja refrigerada de 48 pies', 0, 360400, 'Para clientes de cadena de frío.'),
    (3, '{70000000-0000-4000-8000-000000000003}', '2026-08-21 17:10:00.000', 'Tolva granelera (sin partidas)', 0, 0, NULL);

-- Template elements
insert into Plantillas_Elementos (id_plantillaelemento, id_plantilla, id_producto, UID, Descripcion) values
    (1, 1, 1, '{70000000-0000-4000-8000-000000000001}', 'Caja seca de 53 pies'),
    (2, 1, 3, '{70000000-0000-4000-8000-000000000001}', 'Plataforma de 40 pies'),
    (3, 2, 2, '{70000000-0000-4000-8000-000000000002}', 'Caja refrigerada de 48 pies');

-- Template line items
insert into Plantillas_Partidas (id_plantillaProducto, id_plantilla, id_producto, UID, Precio_Unitario, Observaciones, Cantidad, Importe, id_plantillaelemento) values
    (1, 1, 102, '{70000000-0000-4000-8000-000000000001}', 1320.5, 'PTR para bastidor', 40, 52820, 1),
    (2, 1, 105, '{70000000-0000-4000-8000-000000000001}', 18500, 'Piso de pino tratado', 1, 18500, 1),
    (3, 1, 201, '{70000000-0000-4000-8000-000000000001}', 38900, 'Ejes con frenos de aire', 2, 77800, 1),
    (4, 1, 101, '{70000000-0000-4000-8000-000000000001}', 4850, 'Lámina antiderrapante', 6, 29100, 2),
    (5, 2, 103, '{70000000-0000-4000-8000-000000000002}', 3975, 'Paneles de paredes y techo', 24, 95400, 3),
    (6, 2, 203, '{70000000-0000-4000-8000-000000000002}', 265000, 'Equipo de refrigeración', 1, 265000, 3);

-- Template sub-items
insert into Plantillas_Subpartidas (id_plantillasubpartidas, id_plantillaProducto, UID, Descripcion) values
    (1, 1, '{70000000-0000-4000-8000-000000000001}', 'Corte y doblez de PTR'),
    (2, 1, '{70000000-0000-4000-8000-000000000001}', 'Soldadura de travesaños'),
    (3, 3, '{70000000-0000-4000-8000-000000000001}', 'Alineación de ejes'),
    (4, 6, '{70000000-0000-4000-8000-000000000002}', 'Pruebas de temperatura');

-- Template costing lines
insert into plantillas_Costeos (id_plantillaCosteo, id_plantilla, id_costeo, UID, Total_MORVE, Total_Cliente, Porcentaje_Ganancia, Notas) values
    (1, 1, 1, '{70000000-0000-4000-8000-000000000001}', 12000, 13860, 15.5, NULL),
    (2, 1, 2, '{70000000-0000-4000-8000-000000000001}', 8000, 9240, 15.5, NULL),
    (3, 1, 3, '{70000000-0000-4000-8000-000000000001}', 25000, 30000, 20, NULL),
    (4, 1, 4, '{70000000-0000-4000-8000-000000000001}', 6000, 6600, 10, NULL);

-- Template engineering files
insert into Plantillas_Documentos (id_PlantillaDocumento, id_Plantilla, id_usuario, UID, Documento, Extension, Descripcion) values
    (1, 1, 2, '{70000000-0000-4000-8000-000000000001}', 'plano_caja_seca_53.pdf', '.pdf', 'Plano general de la caja seca'),
    (2, 1, 2, '{70000000-0000-4000-8000-000000000001}', 'especificaciones_caja_seca.xlsx', '.xlsx', 'Hoja de especificaciones');

-- Projects: 1, 2, 5 open, 3 closed, 4 cancelled
insert into Produccion (id_produccion, id_pedido, id_cliente, id_usuario, UID, Status, Fecha, Fecha_Produccion, Fecha_Promesa, Fecha_Cierre, Folio, Descripcion, Avance, Costo, Total, Notas, id_plantilla, Orden_Compra_Cliente, Pagado, Calle, Exterior, Interior, Colonia, Municipio, Estado, Pais, CP, Telefonos, Contacto, Celular, Mail, id_empleado_encargado) values
    (1, 1, 1, 2, '{50000000-0000-4000-8000-000000000001}', 0, '2026-10-07 09:00:00.000', '2026-10-19 00:00:00.000', '2027-01-29 12:00:00.000', NULL, 1001, 'Pedido 1201 de cliente Transportes Refrigerados del Centro, S.A. de C.V.', 25, 129000, 426500, 'Entregar con el logotipo del cliente en ambos costados.', 0, 'OC-TRC-4587', 277979.5, 'Acceso III', '14', 'Nave 3', 'Parque Industrial Benito Juárez', 'Querétaro', 'Querétaro', 'México', '76120', '442 215 8800', 'Ing. Martín Olvera', '442 100 2030', 'compras@trclogistica.com.mx', 1),
    (2, 0, 2, 2, '{50000000-0000-4000-8000-000000000002}', 0, '2026-11-03 12:30:00.000', '2026-11-16 00:00:00.000', '2027-02-12 00:00:00.000', NULL, 1002, 'Proyecto desde plantilla Caja seca de 53 pies estándar', 0, 0, 178220, 'Configuración base para clientes de carga general.', 0, NULL, NULL, 'Camino a Cuchicuato', '210', '', 'San Isidro', 'Irapuato', 'Guanajuato', 'México', '36821', '462 624 1100', 'Lic. Patricia Rangel', '462 155 7788', 'prangel@agrosanisidro.mx', 3),
    (3, 3, 3, 2, '{50000000-0000-4000-8000-000000000003}', 1, '2026-07-22 10:00:00.000', '2026-08-03 00:00:00.000', '2026-09-30 12:00:00.000', '2026-09-30 18:00:00.000', 1003, 'Pedido 1203 de cliente Fletes y Mudanzas del Norte, S.A. de C.V.', 100, 20000, 2641, NULL, 0, 'FMN-0912', 3063.56, 'Av. Constitución', '2300', 'Piso 4', 'Centro', 'Monterrey', 'Nuevo León', 'México', '64000', '81 8340 5500', 'Sr. Gerardo Treviño', '81 1555 0101', 'gtrevino@fletesdelnorte.com.mx', 1),
    (4, 0, 4, 3, '{50000000-0000-4000-8000-000000000004}', 9, '2026-09-14 16:00:00.000', NULL, '2026-12-11 00:00:00.000', NULL, 1004, 'Jaula ganadera para Arcos del Sur', 0, 0, 0, 'Cancelado: el cliente cambió de proveedor.', 0, NULL, NULL, 'Carretera a Chapala', 'km 17', '', 'Las Pintas', 'Tlajomulco de Zúñiga', 'Jalisco', 'México', '45690', '33 3640 2200', 'Arq. Daniela Fuentes', '33 1900 4455', 'dfuentes@arcosdelsur.com', NULL),
    (5, 0, 1, 2, '{50000000-0000-4000-8000-000000000005}', 0, '2026-12-01 08:15:00.000', NULL, NULL, NULL, 1005, 'Plataforma de 40 pies para TRC Logística', 0, 0, 0, NULL, 0, NULL, NULL, 'Blvd. Adolfo López Mateos', '890', '', 'Los Olivos', 'Celaya', 'Guanajuato', 'México', '38040', '442 215 8800', 'Ing. Martín Olvera', '442 100 2030', 'compras@trclogistica.com.mx', 1);

-- Project elements
insert into Produccion_Elementos (id_produccionelemento, id_produccion, id_producto, Descripcion, UID) values
    (1, 1, 2, 'Caja refrigerada de 48 pies', '{50000000-0000-4000-8000-000000000001}'),
    (2, 1, 1, 'Caja seca de 53 pies', '{50000000-0000-4000-8000-000000000001}'),
    (3, 2, 1, 'Caja seca de 53 pies', '{50000000-0000-4000-8000-000000000002}'),
    (4, 2, 3, 'Plataforma de 40 pies', '{50000000-0000-4000-8000-000000000002}'),
    (5, 3, 3, 'Plataforma de 40 pies', '{50000000-0000-4000-8000-000000000003}');

-- Project line items
insert into Produccion_Partidas (id_produccionPartida, id_produccion, id_producto, UID, Cantidad, Precio_Unitario, Importe, Observaciones, id_produccionelemento, Descripcion) values
    (1, 1, 201, '{50000000-0000-4000-8000-000000000001}', 2, 38900, 77800, 'Con rines de aluminio', 1, 'Eje de 13 toneladas con frenos de aire'),
    (2, 1, 203, '{50000000-0000-4000-8000-000000000001}', 1, 265000, 265000, 'Montado en el frente', 1, 'Equipo de refrigeración Thermo King T-680'),
    (3, 1, 101, '{50000000-0000-4000-8000-000000000001}', 2, 4850, 9700, NULL, 2, 'Lámina de acero inoxidable calibre 14'),
    (4, 1, 105, '{50000000-0000-4000-8000-000000000001}', 4, 18500, 74000, 'Tratamiento contra humedad', 2, 'Piso de madera de pino tratado'),
    (5, 2, 102, '{50000000-0000-4000-8000-000000000002}', 40, 1320.5, 52820, 'PTR para bastidor', 3, NULL),
    (6, 2, 105, '{50000000-0000-4000-8000-000000000002}', 1, 18500, 18500, 'Piso de pino tratado', 3, NULL),
    (7, 2, 201, '{50000000-0000-4000-8000-000000000002}', 2, 38900, 77800, 'Ejes con frenos de aire', 3, NULL),
    (8, 2, 101, '{50000000-0000-4000-8000-000000000002}', 6, 4850, 29100, 'Lámina antiderrapante', 4, NULL),
    (9, 3, 102, '{50000000-0000-4000-8000-000000000003}', 2, 1320.5, 2641, NULL, 5, 'PTR de 4 x 4 pulgadas calibre 11');

-- Project sub-items
insert into Produccion_Subpartidas (id_ProduccionSubpartida, id_produccionPartida, UID, Descripcion) values
    (1, 1, '{50000000-0000-4000-8000-000000000001}', 'Frenos ABS con válvula relevadora'),
    (2, 1, '{50000000-0000-4000-8000-000000000001}', 'Rines de aluminio pulido'),
    (3, 2, '{50000000-0000-4000-8000-000000000001}', 'Control digital de temperatura'),
    (4, 4, '{50000000-0000-4000-8000-000000000001}', 'Tratamiento contra humedad'),
    (5, 5, '{50000000-0000-4000-8000-000000000002}', 'Corte y doblez de PTR'),
    (6, 5, '{50000000-0000-4000-8000-000000000002}', 'Soldadura de travesaños'),
    (7, 7, '{50000000-0000-4000-8000-000000000002}', 'Alineación de ejes');

-- Project costing lines; 7 is on the inactive concept 7
insert into Produccion_Costeos (id_produccionCosteo, id_produccion, id_costeo, UID, Total_MORVE, Total_Cliente, Notas, Avance, id_usuario, Porcentaje_Ganancia) values
    (1, 1, 1, '{50000000-0000-4000-8000-000000000001}', 15000, 17325, 'Planos aprobados por el cliente', 100, 2, 15.5),
    (2, 1, 2, '{50000000-0000-4000-8000-000000000001}', 22000, 25410, NULL, 50, 2, 15.5),
    (3, 1, 3, '{50000000-0000-4000-8000-000000000001}', 48000, 57600, NULL, 25, 2, 20),
    (4, 1, 5, '{50000000-0000-4000-8000-000000000001}', 9500, 10972.5, NULL, 0, 2, 15.5),
    (5, 1, 4, '{50000000-0000-4000-8000-000000000001}', 12500, 14437.5, NULL, 0, 2, 15.5),
    (6, 1, 6, '{50000000-0000-4000-8000-000000000001}', 4000, 4400, NULL, 0, 2, 10),
    (7, 1, 7, '{50000000-0000-4000-8000-000000000001}', 18000, 20160, 'Concepto dado de baja', 0, 2, 12),
    (8, 3, 1, '{50000000-0000-4000-8000-000000000003}', 6000, 6930, NULL, 100, 2, 15.5),
    (9, 3, 3, '{50000000-0000-4000-8000-000000000003}', 14000, 16170, NULL, 100, 2, 15.5);

-- Progress events: a costing line's Avance is the sum of its events'
insert into Produccion_Avance (id_produccionAvance, id_produccion, id_produccionCosteo, id_usuario, id_costeo, UID, Fecha, Fecha_Inicio, Fecha_Fin, Titulo, Notas, TIPO, EVENTTYPE, OPTIONS, LOCATION, Avance, id_personal) values
    (1, 1, 1, 2, 1, '{50000000-0000-4000-8000-000000000001}', '2026-10-19 18:10:00.000', '2026-10-19 09:00:00.000', '2026-10-19 18:00:00.000', 'Planos de fabricación', 'Se entregaron los planos de fabricación.', 0, 0, 0, 'Ana Sofía López', 60, 4),
    (2, 1, 1, 2, 1, '{50000000-0000-4000-8000-000000000001}', '2026-10-21 14:05:00.000', '2026-10-21 10:00:00.000', '2026-10-21 13:00:00.000', 'Revisión con el cliente', 'El cliente aprobó los planos sin cambios.', 0, 0, 0, 'Ana Sofía López', 40, 4),
    (3, 1, 2, 2, 2, '{50000000-0000-4000-8000-000000000001}', '2026-10-27 18:30:00.000', '2026-10-26 08:00:00.000', '2026-10-27 17:00:00.000', 'Corte de PTR y lámina', NULL, 0, 0, 0, 'María Fernanda García Torres', 50, 2),
    (4, 1, 3, 2, 3, '{50000000-0000-4000-8000-000000000001}', '2026-11-02 17:45:00.000', '2026-11-02 08:00:00.000', '2026-11-02 17:00:00.000', 'Armado del bastidor', 'Falta soldar los travesaños traseros.', 0, 0, 0, 'María Fernanda García Torres', 25, 2),
    (5, 3, 8, 2, 1, '{50000000-0000-4000-8000-000000000003}', '2026-08-05 12:00:00.000', '2026-08-04 09:00:00.000', '2026-08-05 12:00:00.000', 'Planos de la plataforma', NULL, 0, 0, 0, 'Ana Sofía López', 100, 4),
    (6, 3, 9, 2, 3, '{50000000-0000-4000-8000-000000000003}', '2026-09-25 18:00:00.000', '2026-09-21 08:00:00.000', '2026-09-25 17:00:00.000', 'Soldadura completa', NULL, 0, 0, 0, 'María Fernanda García Torres', 100, 2);

-- Project documents
insert into Produccion_Documentos (id_produccionDocumento, id_produccion, Documento, Extension, Descripcion, UID, id_usuario) values
    (1, 1, 'orden_compra_TRC_4587.pdf', '.pdf', 'Orden de compra del cliente', '{50000000-0000-4000-8000-000000000001}', NULL),
    (2, 1, 'avance_bastidor.jpg', '.jpg', 'Armado del bastidor', '{50000000-0000-4000-8000-000000000001}', NULL);

-- Project designs
insert into Produccion_Disenos (id_produccionDiseno, id_produccion, id_usuario, UID, Documento, Extension, Descripcion) values
    (1, 1, NULL, '{50000000-0000-4000-8000-000000000001}', 'plano_caja_refrigerada_48.pdf', '.pdf', 'Plano de fabricación');

-- Cloning and the weekly schedule.
-- Project 6, folio 1000 (an older project, before the counter's 1005), open, customer 2, with every header
-- value a copy keeps: element 6 with lines 10 (a description of more than 50 characters, sub-items 8 and 9)
-- and 13 (no notes); line 11 with no element (sub-item 10) and line 12 under element 1, which belongs to
-- project 1. A copy of it has one element, four lines (two under no element) and three sub-items.
-- The schedule of 2029 exists already: its 52 weeks from Monday 1 January.
insert into Produccion (id_produccion, id_pedido, id_cliente, id_usuario, UID, Status, Fecha, Fecha_Produccion, Fecha_Promesa, Fecha_Cierre, Folio, Descripcion, Avance, Costo, Total, Notas, id_plantilla, Orden_Compra_Cliente, Pagado, Calle, Exterior, Interior, Colonia, Municipio, Estado, Pais, CP, Telefonos, Contacto, Celular, Mail, id_empleado_encargado) values
    (6, 2, 2, 3, '{50000000-0000-4000-8000-000000000006}', 0, '2026-06-02 11:20:00.000', '2026-06-15 00:00:00.000', '2026-08-28 12:00:00.000', NULL, 1000, 'Góndola de 40 pies para Agro San Isidro', 40, 86500, 243180, 'Caja de volteo con compuerta hidráulica.', 2, 'ASI-2207', 120000, 'Camino a Cuchicuato', '210', '', 'San Isidro', 'Irapuato', 'Guanajuato', 'México', '36821', '462 624 1100', 'Lic. Patricia Rangel', '462 155 7788', 'prangel@agrosanisidro.mx', 3);

insert into Produccion_Elementos (id_produccionelemento, id_produccion, id_producto, Descripcion, UID) values
    (6, 6, 4, 'Góndola de 40 pies', '{50000000-0000-4000-8000-000000000006}');

insert into Produccion_Partidas (id_produccionPartida, id_produccion, id_producto, UID, Cantidad, Precio_Unitario, Importe, Observaciones, id_produccionelemento, Descripcion) values
    (10, 6, 102, '{50000000-0000-4000-8000-000000000006}', 36, 1320.5, 47538, 'PTR para bastidor y compuerta', 6, 'PTR de 4 x 4 pulgadas calibre 11 para el bastidor, los travesaños y la compuerta trasera'),
    (11, 6, 201, '{50000000-0000-4000-8000-000000000006}', 2, 38900, 77800, 'Ejes con frenos de aire', NULL, 'Eje de 13 toneladas con frenos de aire'),
    (12, 6, 105, '{50000000-0000-4000-8000-000000000006}', 1, 18500, 18500, 'Piso de pino tratado', 1, 'Piso de madera de pino tratado'),
    (13, 6, 101, '{50000000-0000-4000-8000-000000000006}', 20, 4985.1, 99342, NULL, 6, 'Lámina de acero calibre 12');

insert into Produccion_Subpartidas (id_ProduccionSubpartida, id_produccionPartida, UID, Descripcion) values
    (8, 10, '{50000000-0000-4000-8000-000000000006}', 'Corte y doblez de PTR'),
    (9, 10, '{50000000-0000-4000-8000-000000000006}', 'Soldadura de la compuerta'),
    (10, 11, '{50000000-0000-4000-8000-000000000006}', 'Alineación de ejes');

insert into Produccion_Programacion (Mes, Semana, Year)
    with recursive w(n, d) as (select 1, '2029-01-01' union all select n + 1, date(d, '+7 days') from w where n < 52)
    select case cast(strftime('%m', d) as integer) when 1 then 'Enero' when 2 then 'Febrero' when 3 then 'Marzo'
        when 4 then 'Abril' when 5 then 'Mayo' when 6 then 'Junio' when 7 then 'Julio' when 8 then 'Agosto'
        when 9 then 'Septiembre' when 10 then 'Octubre' when 11 then 'Noviembre' else 'Diciembre' end, n, 2029
    from w;

-- Attached files of several types for the document and design windows: project 2 has documents and
-- designs, template 2 has engineering files; project 2's "plano_caja_refrigerada_48.pdf" names the same file
-- as project 1's design (the folder is shared by every project).
insert into Produccion_Documentos (id_produccionDocumento, id_produccion, Documento, Extension, Descripcion, UID, id_usuario) values
    (3, 2, 'cotizacion_agro_san_isidro.pdf', '.pdf', 'Cotización aprobada por el cliente', '{50000000-0000-4000-8000-000000000002}', NULL),
    (4, 2, 'lista_materiales_caja_53.xlsx', '.xlsx', 'Lista de materiales', '{50000000-0000-4000-8000-000000000002}', NULL),
    (5, 2, 'carta_garantia.docx', '.docx', 'Carta de garantía de la caja seca', '{50000000-0000-4000-8000-000000000002}', NULL),
    (6, 2, 'plano_caja_refrigerada_48.pdf', '.pdf', 'Plano de referencia', '{50000000-0000-4000-8000-000000000002}', NULL);
insert into Produccion_Disenos (id_produccionDiseno, id_produccion, id_usuario, UID, Documento, Extension, Descripcion) values
    (2, 2, NULL, '{50000000-0000-4000-8000-000000000002}', 'chasis_caja_53.dwg', '.dwg', 'Chasis de la caja seca'),
    (3, 2, NULL, '{50000000-0000-4000-8000-000000000002}', 'puertas_traseras.dwg', '.dwg', 'Puertas traseras con herrajes'),
    (4, 2, NULL, '{50000000-0000-4000-8000-000000000002}', 'vista_lateral.png', '.png', 'Vista lateral con el logotipo');
insert into Plantillas_Documentos (id_PlantillaDocumento, id_Plantilla, id_usuario, UID, Documento, Extension, Descripcion) values
    (3, 2, 2, '{70000000-0000-4000-8000-000000000002}', 'caja_refrigerada_48.dwg', '.dwg', 'Plano de la caja refrigerada'),
    (4, 2, 2, '{70000000-0000-4000-8000-000000000002}', 'aislamiento_paneles.pdf', '.pdf', 'Especificación del aislamiento'),
    (5, 2, 2, '{70000000-0000-4000-8000-000000000002}', 'render_caja_refrigerada.jpg', '.jpg', 'Render para el cliente');

-- Progress calendar: two more events of project 1 on Monday 2026-11-02, both inside the day of event 4
-- (08:00 to 17:00) and apart from each other, so that the day shows three boxes side by side. They add
-- no percentage: the lines keep their progress.
insert into Produccion_Avance (id_produccionAvance, id_produccion, id_produccionCosteo, id_usuario, id_costeo, UID, Fecha, Fecha_Inicio, Fecha_Fin, Titulo, Notas, TIPO, EVENTTYPE, OPTIONS, LOCATION, Avance, id_personal) values
    (7, 1, 4, 2, 5, '{50000000-0000-4000-8000-000000000001}', '2026-11-02 12:00:00.000', '2026-11-02 09:00:00.000', '2026-11-02 11:30:00.000', 'Trazo de canalización eléctrica', 'Se marcaron las rutas del arnés en el bastidor.', 0, 0, 0, 'Ernesto Vázquez Mora', 0, 5),
    (8, 1, 6, 2, 6, '{50000000-0000-4000-8000-000000000001}', '2026-11-02 14:10:00.000', '2026-11-02 13:00:00.000', '2026-11-02 14:00:00.000', 'Inspección de soldaduras', NULL, 0, 0, 0, 'Roberto Hernández Luna', 0, 1);
